// layer-check.exe: the desktop Windows layer (platform/win32) checked on a real Windows API,
// under Wine by scripts/wine-check.sh. Each place where the layer makes desktop Windows behave as
// the unit does is tried through the product's own header, <ce/windows.h>. Prints one line per
// check ("ok ..." or "FAILED ...") and exits 0 when all held, 1 otherwise.
// Started by itself (LAYER_CHECK_CHILD set) to look at its own command line.
#include <ce/windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int g_failures = 0;

// A failed check is counted and the run goes on, so one run reports every failure; main turns the
// count into the exit code.
void Check(bool held, const std::string& what)
{
    std::printf("%s %s\n", held ? "ok" : "FAILED", what.c_str());
    if (!held)
        ++g_failures;
}

// WM_USER is 0x400, so this is 0x541, inside the range whose broadcasts desktop Windows drops.
constexpr UINT kNumbered = WM_USER + 321;

// wParam tells the sends apart, since each test send uses its own number.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};
// Filled by RecordingProc and not cleared between sends; the counts stay separate because the
// wParam values differ.
std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kNumbered)
        g_received.push_back({hwnd, message, wParam});
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// The fixed 800x480 size at 0,0 is what CheckFrameStyle expects to find again.
HWND MakeWindow(DWORD style, HWND parent = nullptr)
{
    // The class is registered on the first call only, since registering the same name twice fails.
    // If that one attempt fails, every call returns null.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = ::GetModuleHandle(nullptr);
        wc.lpszClassName = "LayerCheck";
        return ::RegisterClass(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    return ::CreateWindow("LayerCheck", "layer check", style, 0, 0, 800, 480, parent, nullptr,
                          ::GetModuleHandle(nullptr), nullptr);
}

// Posted messages reach RecordingProc only when they are dispatched, so this must run before they
// are counted. It returns once the queue is empty.
void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

int CountFor(HWND hwnd, WPARAM wParam)
{
    int count = 0;
    for (const Received& r : g_received)
        count += (r.hwnd == hwnd && r.wParam == wParam) ? 1 : 0;
    return count;
}

// Numbered messages broadcast by post, send and send-notify reach every top-level window, the
// hidden ones too, and never a child window.
void CheckBroadcasts()
{
    HWND shown = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND hidden = MakeWindow(WS_OVERLAPPEDWINDOW);
    // Destroyed together with its parent, so it needs no DestroyWindow of its own.
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, shown);
    ::PostMessage(HWND_BROADCAST, kNumbered, 1, 0);
    Pump();
    ::SendMessage(HWND_BROADCAST, kNumbered, 2, 0);
    ::SendNotifyMessage(HWND_BROADCAST, kNumbered, 3, 0);
    // Empties the queue before counting, so that a second copy that was posted would show up as a
    // count of 2.
    Pump();
    // The loop value is the wParam used above: 1 for post, 2 for send, 3 for send-notify. Exactly
    // 1 is required, so a window reached twice fails as well as one that was missed.
    for (WPARAM how = 1; how <= 3; ++how) {
        const char* name = how == 1 ? "PostMessage" : how == 2 ? "SendMessage" : "SendNotifyMessage";
        Check(CountFor(shown, how) == 1 && CountFor(hidden, how) == 1 && CountFor(child, how) == 0,
              std::string(name) + "(HWND_BROADCAST, WM_USER + 321) reaches each top-level window once, no child");
    }
    ::PostMessage(shown, kNumbered, 4, 0);
    Pump();
    Check(CountFor(shown, 4) == 1 && CountFor(hidden, 4) == 0, "PostMessage to one window reaches that window only");
    ::DestroyWindow(hidden);
    ::DestroyWindow(shown);
}

// Top-level windows have no caption or border: the client area is the whole window.
void CheckFrameStyle()
{
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT window{};
    RECT client{};
    ::GetWindowRect(frame, &window);
    ::GetClientRect(frame, &client);
    const LONG style = ::GetWindowLong(frame, GWL_STYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing with 0 demands that both are
    // gone; the child below is compared with the full mask because it must keep both.
    Check((style & WS_CAPTION) == 0 && (style & WS_THICKFRAME) == 0,
          "a WS_OVERLAPPEDWINDOW frame has no caption or sizing border");
    // A client rectangle starts at 0,0, so its right and bottom are its width and height.
    Check(window.left == 0 && window.top == 0 && window.right == 800 && window.bottom == 480 && client.right == 800 &&
              client.bottom == 480,
          "the frame covers 0,0 800x480 and its client area is all of it");
    HWND child = MakeWindow(WS_CHILD | WS_CAPTION | WS_VISIBLE, frame);
    Check((::GetWindowLong(child, GWL_STYLE) & WS_CAPTION) == WS_CAPTION, "a child window keeps its style");
    ::DestroyWindow(frame);
}

void CheckRegistry()
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG created = ::RegCreateKeyEx(HKEY_CURRENT_USER, "\\Software\\UnitLayerCheck", 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &key, &disposition);
    Check(created == ERROR_SUCCESS, "RegCreateKeyEx takes \"\\Software\\UnitLayerCheck\"");
    const DWORD value = 42;
    if (created == ERROR_SUCCESS) {
        ::RegSetValueEx(key, "Answer", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        ::RegCloseKey(key);
    }
    // Starts at 0 so that a query that fails cannot pass for the stored 42.
    DWORD read = 0;
    DWORD size = sizeof read;
    const LONG opened = ::RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software\\UnitLayerCheck", 0, KEY_READ, &key);
    if (opened == ERROR_SUCCESS) {
        ::RegQueryValueEx(key, "Answer", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size);
        ::RegCloseKey(key);
    }
    Check(opened == ERROR_SUCCESS && read == 42, "RegOpenKeyEx with a leading backslash finds the key and its value");
    // The second open uses the plain path, so finding nothing there shows that the key itself is
    // gone, whatever is done with the backslash. It runs only if the delete succeeded.
    Check(::RegDeleteKey(HKEY_CURRENT_USER, "\\Software\\UnitLayerCheck") == ERROR_SUCCESS &&
              ::RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\UnitLayerCheck", 0, KEY_READ, &key) == ERROR_FILE_NOT_FOUND,
          "RegDeleteKey with a leading backslash deletes it");
}

// What a child started with `commandLine` finds in GetCommandLine (it prints it to its exit file).
std::string ChildSees(const char* application, std::string commandLine)
{
    char self[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, self, MAX_PATH);
    // An older file is deleted first, so that the answer of an earlier child is not read as this
    // one's.
    const std::string out = std::string(self) + ".child.txt";
    ::DeleteFile(out.c_str());
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ::SetEnvironmentVariable("LAYER_CHECK_CHILD", "1");
    // The child inherits a copy of the environment when it is created, so the variable is needed
    // only around this call and is removed straight after.
    const BOOL started = ::CreateProcess(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                         &startup, &process);
    ::SetEnvironmentVariable("LAYER_CHECK_CHILD", nullptr);
    if (!started)
        return "(not started)";
    ::WaitForSingleObject(process.hProcess, 30000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    std::string seen;
    if (FILE* file = std::fopen(out.c_str(), "rb")) {
        char buffer[512] = {};
        // Reads at most 511 bytes, which is ample for the short command lines tried here.
        seen.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, file));
        std::fclose(file);
    }
    return seen;
}

void CheckCommandLine()
{
    char self[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, self, MAX_PATH);
    // With no application name, CreateProcess takes the program from the first token. The quotes
    // keep a path with spaces together, and the child should see only: child SS.
    const std::string quoted = "\"" + std::string(self) + "\" child SS";
    Check(ChildSees(nullptr, quoted) == "child SS",
          "a command line that starts with the program's quoted path holds the arguments only");
    std::string file = self;
    // Without a backslash find_last_of gives npos, and npos + 1 is 0, so the whole string is kept.
    // CreateProcess looks in the directory of the calling program first, so the bare name finds
    // this program.
    file = file.substr(file.find_last_of('\\') + 1);
    Check(ChildSees(nullptr, file + " child OFF") == "child OFF", "so does one that starts with its file name");
    // Here the program is named separately, so the first word is already an argument and must not
    // be cut off.
    Check(ChildSees(self, "child 160") == "child 160", "a command line of arguments only stays as it is");
    Check(ChildSees(self, "") == "", "so does an empty one");
}

void CheckText()
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFont(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    // Kept so that it can be selected back before the font is deleted; a font must not be deleted
    // while a DC holds it.
    HGDIOBJ old = ::SelectObject(dc, font);
    const char* hangul = "\xEB\x82\x98\xEB\x88\x94";  // "나눔" in UTF-8: 2 characters, 6 bytes
    SIZE narrow{};
    SIZE wide{};
    ::GetTextExtentPoint32(dc, hangul, -1, &narrow);
    ::GetTextExtentPoint32W(dc, L"\uB098\uB214", 2, &wide);
    // The W call measures the two characters directly and serves as the reference. Taking the 6
    // bytes as single characters would give another width.
    Check(narrow.cx == wide.cx && narrow.cx > 0, "UTF-8 text measures as its characters (GetTextExtentPoint32)");
    // Starts at -1, so a call that does not write the count fails the check.
    int fit = -1;
    int extents[8] = {};
    SIZE all{};
    ::GetTextExtentExPoint(dc, hangul, 6, 10000, &fit, extents, &all);
    // The extents add up from the start of the text, so the second entry is the width of both
    // characters. The limit of 10000 is wide enough for everything to fit, which makes the count 2
    // and not 6.
    Check(fit == 2 && extents[1] == all.cx, "GetTextExtentExPoint counts characters, not bytes");
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    // ANSI functions that take strings directly, such as RegisterClass, read them in this code
    // page.
    Check(::GetACP() == CP_UTF8, "the application manifest makes UTF-8 the ANSI code page");
}

void CheckImages()
{
    HDC screen = ::GetDC(nullptr);
    HDC dest = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and a
    // bitmap compatible with that would lose the colours.
    HBITMAP target = ::CreateCompatibleBitmap(screen, 2, 1);
    HGDIOBJ oldTarget = ::SelectObject(dest, target);
    ::SetPixel(dest, 0, 0, RGB(1, 2, 3));
    ::SetPixel(dest, 1, 0, RGB(1, 2, 3));
    HDC src = ::CreateCompatibleDC(screen);
    HBITMAP source = ::CreateCompatibleBitmap(screen, 2, 1);
    // The source is selected only to set its pixels and is taken out before the copy: a bitmap can
    // be in one DC at a time, and TransparentImage is given the bitmap itself.
    HGDIOBJ oldSource = ::SelectObject(src, source);
    ::SetPixel(src, 0, 0, RGB(255, 0, 255));
    ::SetPixel(src, 1, 0, RGB(0, 128, 0));
    ::SelectObject(src, oldSource);
    ::TransparentImage(dest, 0, 0, 2, 1, source, 0, 0, 2, 1, RGB(255, 0, 255));
    // The left source pixel has the key colour, so the target keeps its 1,2,3 there; the right one
    // is green and replaces it.
    Check(::GetPixel(dest, 0, 0) == RGB(1, 2, 3) && ::GetPixel(dest, 1, 0) == RGB(0, 128, 0),
          "TransparentImage from a bitmap leaves the key colour's pixels alone and copies the others");
    ::SelectObject(dest, oldTarget);
    ::DeleteObject(source);
    ::DeleteObject(target);
    ::DeleteDC(src);
    ::DeleteDC(dest);
    ::ReleaseDC(nullptr, screen);
    Check(::SHLoadDIBitmap("\\no such folder\\none.bmp") == nullptr, "SHLoadDIBitmap of a missing file is null");
}

void CheckPriorities()
{
    // A pseudo handle for this thread, which needs no closing.
    HANDLE thread = ::GetCurrentThread();
    Check(::CeSetThreadPriority(thread, 251) && ::CeGetThreadPriority(thread) == 251,
          "CE priority 251 is the normal one");
    // Only "below 251" is asked for, not 249 itself, because desktop Windows has far fewer thread
    // priorities than CE's 256 and values may merge.
    Check(::CeSetThreadPriority(thread, 249) && ::CeGetThreadPriority(thread) < 251,
          "a CE priority under 251 is higher");
    // 256 is the first value past the range. The error is read right after the refusal, before
    // another call can change it.
    Check(!::CeSetThreadPriority(thread, 256) && ::GetLastError() == ERROR_INVALID_PARAMETER,
          "a CE priority beyond 255 is refused");
    ::CeSetThreadPriority(thread, 251);
}

// Writes the command line without a line end, in binary mode, so the parent can compare the bytes
// exactly.
int Child()
{
    char self[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, self, MAX_PATH);
    if (FILE* file = std::fopen((std::string(self) + ".child.txt").c_str(), "wb")) {
        std::fputs(::GetCommandLine(), file);
        std::fclose(file);
    }
    return 0;
}

}  // namespace

int main()
{
    // Must come before the checks: a child that ran them would start children of its own.
    if (std::getenv("LAYER_CHECK_CHILD") != nullptr)
        return Child();
    CheckBroadcasts();
    CheckFrameStyle();
    CheckRegistry();
    CheckCommandLine();
    CheckText();
    CheckImages();
    CheckPriorities();
    std::printf("layer-check: %d failed\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
