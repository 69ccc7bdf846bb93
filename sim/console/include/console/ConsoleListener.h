// How a backend reports the unit's live output to the console (see ConsoleBackend).
#pragma once

#include <cstdint>
#include <string>

namespace unitconsole {

enum class TouchKind { Down, Move, Up };

// One WM_PLAY_SOUND that reached the wave-sound player or the voice-prompt program.
struct SoundEvent {
    std::string target;  // window title of the receiver: "WAVE_SOUND" or "VOICE_PROMPT"
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
};

// Implemented by the console. Calls may come from any thread, never two at once for the same
// listener, and must be cheap: the console only queues what it is given.
class ConsoleListener {
public:
    virtual ~ConsoleListener() = default;
    // One kernel trace line, as the trace file has it ("<unit ms> <event>"), without newline.
    virtual void traceLine(const std::string& line) = 0;
    // One debug-log line ("<unit ms> <exe> <text>"), ANSI colour escapes kept, without newline.
    virtual void logLine(const std::string& line) = 0;
    virtual void sound(const SoundEvent& event) = 0;
    // A touch of ConsoleBackend::touch reached the unit at `unitMs` (the unit's clock), for
    // record mode. Backends that cannot tell never call it.
    virtual void touched(TouchKind /*kind*/, int /*x*/, int /*y*/, std::uint64_t /*unitMs*/) {}
};

}  // namespace unitconsole
