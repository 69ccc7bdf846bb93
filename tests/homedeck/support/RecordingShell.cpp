#include "support/RecordingShell.h"

#include "support/KernelStandIn.h"

#include <string>

namespace {
void Record(const std::string& event)
{
    KernelStandIn::Get().Record(event);
}
}  // namespace

void RecordingShell::SetFrameTimer(UINT_PTR id, UINT elapse)
{
    Record("timer " + std::to_string(id) + " " + std::to_string(elapse));
}

void RecordingShell::KillFrameTimer(UINT_PTR id)
{
    Record("killtimer " + std::to_string(id));
}

void RecordingShell::EnableHomeScreen(BOOL enable)
{
    Record(enable ? "home enable" : "home disable");
}

void RecordingShell::SetIndicatorState(int index, int state)
{
    Record("indicator " + std::to_string(index) + " " + std::to_string(state));
}

void RecordingShell::RunPopup(int mode, int a, int b)
{
    // RunPopup(2, 0, 1) gives "popup 2 0 1"; no popup opens, so the call returns at once.
    Record("popup " + std::to_string(mode) + " " + std::to_string(a) + " " + std::to_string(b));
}

int RecordingShell::PhoneLinkInit()
{
    Record("phonelink init");
    return 1;
}

int RecordingShell::PhoneLinkRequestAppKill()
{
    Record("phonelink kill");
    return 1;
}

int RecordingShell::PhoneLinkSetRendererEnable(int on)
{
    Record("phonelink video " + std::to_string(on));
    return 1;
}
