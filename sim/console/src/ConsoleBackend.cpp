/*
 * Answers clock, replay and continue-live calls with a fixed refusal message and ignores the
 * arguments; the clock status also clears ok explicitly, while the others leave their remaining
 * fields at their defaults.
 */
#include "console/ConsoleBackend.h"

namespace unitconsole {

ClockStatus ConsoleBackend::unitClock(const std::string&)
{
    ClockStatus status;
    status.ok = false;
    status.message = "this unit's clock cannot be controlled from the console";
    return status;
}

ReplayView ConsoleBackend::replay(const ReplayRequest&)
{
    ReplayView view;
    view.message = "this console cannot replay scenarios";
    return view;
}

LiveContinuation ConsoleBackend::continueLive(const ReplayRequest&)
{
    LiveContinuation result;
    result.message = "this console cannot continue live from a replay";
    return result;
}

}  // namespace unitconsole
