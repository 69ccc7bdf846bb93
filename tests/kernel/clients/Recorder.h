// A window procedure that writes every message it gets to the debug log, as
// "rec <title> <message> <sent|posted> <wParam> <lParam>", so the tests can compare what a
// window saw with an expected table.
#pragma once

#include <ce/windows.h>

#include <string>
#include <type_traits>

namespace testclient {

// Registers the recording class (once per process) and creates a window of it.
HWND createRecorder(const char* title, DWORD style = WS_VISIBLE, HWND parent = nullptr, DWORD exStyle = 0);
// The standard message loop; posted messages are marked as such by the recorder. Returns the
// WM_QUIT code.
int runLoop();
// Messages to record (others, e.g. WM_SIZE during creation, are left out): set by the scenario.
void recordOnly(UINT first, UINT last);
// One more message to record besides the range and the fixed set.
void recordAlso(UINT message);
void log(const std::string& text);
// Say() << "a " << f() << " " << g(); logs one line, the values taken left to right.
class Say {
public:
    Say() = default;
    Say(const Say&) = delete;
    ~Say() { log(m_text); }
    template <class T>
    Say& operator<<(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            m_text += value ? "1" : "0";
        else if constexpr (std::is_arithmetic_v<T>)
            m_text += std::to_string(value);
        else
            m_text += value;
        return *this;
    }

private:
    std::string m_text;
};
std::string messageName(UINT message);
// A window's title, "none" for no window.
std::string titleOrNone(HWND hwnd);
// Called by the recorder for each message after recording; the default does nothing.
using Reaction = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, bool& handled);
void setReaction(Reaction reaction);
// Records nothing (for timing runs).
void setQuiet(bool quiet);

}  // namespace testclient
