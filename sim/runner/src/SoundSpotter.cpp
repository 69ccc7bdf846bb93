/*
 * Picks a played sound out of a trace line, by splitting it into words and checking the message
 * number and the target.
 */
#include "runner/SoundSpotter.h"

#include "common/MessageNumbers.h"
#include "scenario/NumberText.h"

#include <sstream>

namespace sim {

std::optional<unitconsole::SoundEvent> SoundSpotter::spot(const std::string& traceLine)
{
    std::istringstream words(traceLine);
    std::string stamp, kind, sender, arrow, target, message, wParam, lParam;
    words >> stamp >> kind >> sender >> arrow >> target >> message >> wParam >> lParam;
    // Words missing from a short line stay empty and fail these comparisons, so other trace lines
    // end here.
    if ((kind != "post" && kind != "send" && kind != "notify") || arrow != "->" || message != std::to_string(WM_PLAY_SOUND)) {
        return std::nullopt;
    }
    if (target != "\"WAVE_SOUND\"" && target != "\"VOICE_PROMPT\"") {
        return std::nullopt;
    }
    const auto w = NumberText::parseInteger(wParam);
    const auto l = NumberText::parseInteger(lParam);
    if (!w || !l) {
        return std::nullopt;
    }
    // The quotes around the target are cut off: "\"WAVE_SOUND\"" becomes WAVE_SOUND.
    return unitconsole::SoundEvent{target.substr(1, target.size() - 2), *w, *l};
}

}  // namespace sim
