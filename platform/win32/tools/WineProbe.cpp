// wine-probe: what scripts/wine-check.sh asks of the Windows desktop the unit's programs run on.
//   wine-probe wait TITLE MS [shown|hidden]
//                                        exit 0 once a top-level window TITLE exists (and is shown
//                                        or hidden), 1 when it does not within MS ms
//   wine-probe rect TITLE                prints "visible left top right bottom" of window TITLE
//   wine-probe owner TITLE               prints the file name of the program that made window TITLE
//   wine-probe post TITLE MSG WP LP      posts a message to window TITLE (numbers: decimal or 0x)
// The post stands in for the unit's key source: the unit's platform posts a hard key to
// Wardkeep's window as WM_HARDKEY; a desktop has no such keys.
// Exit codes: 0 done, 1 no such window, 2 bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Number(const char* text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 0);
    return end != text && *end == '\0';
}

int Usage()
{
    std::fprintf(stderr, "usage: wine-probe wait TITLE MS [shown|hidden] | rect TITLE | owner TITLE | "
                         "post TITLE MSG WPARAM LPARAM\n");
    return 2;
}

// state: "" any, "shown" or "hidden".
bool InState(const char* title, const std::string& state)
{
    HWND hwnd = ::FindWindowA(nullptr, title);
    if (hwnd == nullptr)
        return false;
    return state.empty() || (state == "shown") == (::IsWindowVisible(hwnd) != FALSE);
}

int Wait(const char* title, long long limitMs, const std::string& state)
{
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(limitMs);
    while (!InState(title, state)) {
        if (::GetTickCount64() >= until) {
            std::fprintf(stderr, "wine-probe: no window \"%s\"%s%s after %lld ms\n", title, state.empty() ? "" : " ",
                         state.c_str(), limitMs);
            return 1;
        }
        ::Sleep(50);
    }
    return 0;
}

int Owner(const char* title)
{
    HWND hwnd = ::FindWindowA(nullptr, title);
    DWORD processId = 0;
    if (hwnd == nullptr || ::GetWindowThreadProcessId(hwnd, &processId) == 0) {
        std::fprintf(stderr, "wine-probe: no window \"%s\"\n", title);
        return 1;
    }
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool known = process != nullptr && ::QueryFullProcessImageNameA(process, 0, path, &size);
    if (process != nullptr)
        ::CloseHandle(process);
    if (!known) {
        std::fprintf(stderr, "wine-probe: the program of window \"%s\" is not known\n", title);
        return 1;
    }
    const std::string file(path, size);
    std::printf("%s\n", file.substr(file.find_last_of("\\/") + 1).c_str());
    return 0;
}

int Rect(const char* title)
{
    HWND hwnd = ::FindWindowA(nullptr, title);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "wine-probe: no window \"%s\"\n", title);
        return 1;
    }
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    std::printf("%d %ld %ld %ld %ld\n", ::IsWindowVisible(hwnd) ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}

int Post(const char* title, long long message, long long wParam, long long lParam)
{
    HWND hwnd = ::FindWindowA(nullptr, title);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "wine-probe: no window \"%s\"\n", title);
        return 1;
    }
    return ::PostMessageA(hwnd, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    long long a = 0;
    long long b = 0;
    long long c = 0;
    if (command == "wait" && (argc == 4 || argc == 5) && Number(argv[3], a)) {
        const std::string state = argc == 5 ? argv[4] : "";
        if (state.empty() || state == "shown" || state == "hidden")
            return Wait(argv[2], a, state);
    }
    if (command == "rect" && argc == 3)
        return Rect(argv[2]);
    if (command == "owner" && argc == 3)
        return Owner(argv[2]);
    if (command == "post" && argc == 6 && Number(argv[3], a) && Number(argv[4], b) && Number(argv[5], c))
        return Post(argv[2], a, b, c);
    return Usage();
}
