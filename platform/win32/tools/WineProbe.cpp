// wine-probe: what scripts/wine-check.sh asks of the Windows desktop the unit's programs run on.
//   wine-probe wait TITLE MS             exit 0 once a top-level window TITLE exists (1 after MS ms)
//   wine-probe rect TITLE                prints "visible left top right bottom" of window TITLE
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
    std::fprintf(stderr, "usage: wine-probe wait TITLE MS | rect TITLE | post TITLE MSG WPARAM LPARAM\n");
    return 2;
}

int Wait(const char* title, long long limitMs)
{
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(limitMs);
    while (::FindWindowA(nullptr, title) == nullptr) {
        if (::GetTickCount64() >= until) {
            std::fprintf(stderr, "wine-probe: no window \"%s\" after %lld ms\n", title, limitMs);
            return 1;
        }
        ::Sleep(50);
    }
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
    if (command == "wait" && argc == 4 && Number(argv[3], a))
        return Wait(argv[2], a);
    if (command == "rect" && argc == 3)
        return Rect(argv[2]);
    if (command == "post" && argc == 6 && Number(argv[3], a) && Number(argv[4], b) && Number(argv[5], c))
        return Post(argv[2], a, b, c);
    return Usage();
}
