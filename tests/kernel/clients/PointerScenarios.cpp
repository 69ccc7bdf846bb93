// Messages whose lParam points at data, between processes and between the threads of one.
#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <cstring>
#include <string>

namespace testclient {

namespace {

constexpr UINT kNotify = 0x004E;  // WM_NOTIFY: a structure the kernel never carries
constexpr LPARAM kNowhere = 0x41414141;

struct Header {
    int code;
};

// A window that says what its pointers showed. A "Liar" window answers WM_GETTEXT with a
// length far beyond what it wrote.
LRESULT pointerReaction(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    switch (message) {
    case WM_SETTEXT:
        Say() << "settext " << (lParam ? reinterpret_cast<const char*>(lParam) : "null");
        return 0;
    case WM_SETTINGCHANGE:
        Say() << "settingchange " << (lParam ? reinterpret_cast<const char*>(lParam) : "null");
        return 0;
    case WM_GETTEXT: {
        char title[32] = {};
        GetWindowText(hwnd, title, sizeof title);
        if (std::strncmp(title, "Liar", 4) != 0)
            return 0;
        handled = true;
        return DefWindowProc(hwnd, message, wParam, lParam) + 100;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CREATE:
        // Its own creation calls it directly; only another thread's WM_CREATE is sent.
        if (!InSendMessage())
            return 0;
        [[fallthrough]];
    case kNotify:
        handled = true;
        Say() << "pointer " << message << " code " << (lParam ? reinterpret_cast<const Header*>(lParam)->code : -1);
        return 7;
    default:
        return 0;
    }
}

std::string text(const char* buffer) { return buffer ? "\"" + std::string(buffer) + "\"" : "null"; }

void sendText(HWND target, const char* what)
{
    SetLastError(0);
    LRESULT r = SendMessage(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(what));
    char title[64] = {};
    GetWindowText(target, title, sizeof title);
    Say() << "settext " << r << " error " << GetLastError() << " title " << text(title);
}

void getText(HWND target, WPARAM size)
{
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    SetLastError(0);
    LRESULT r = SendMessage(target, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
    Say() << "gettext " << size << " = " << r << " error " << GetLastError() << " buffer " << text(buffer);
}

void sendRaw(const char* what, HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    SetLastError(0);
    LRESULT r = SendMessage(target, message, wParam, lParam);
    Say() << what << " " << r << " error " << GetLastError();
}

DWORD WINAPI textWindowThread(LPVOID)
{
    setReaction(pointerReaction);
    createRecorder("T2", 0);
    return static_cast<DWORD>(runLoop());
}

}  // namespace

// textwindow <title>: a window that logs what WM_SETTEXT and its pointer messages showed it.
int textWindow(const Args& args)
{
    setReaction(pointerReaction);
    createRecorder(args.empty() ? "W" : args[0].c_str(), 0);
    return runLoop();
}

// texter <title>: WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH and pointer messages to another
// process's window, with good and bad pointers.
int texter(const Args& args)
{
    HWND target = FindWindow(nullptr, args.at(0).c_str());
    sendText(target, "hello");
    getText(target, 64);
    getText(target, 3);  // "he" and its NUL
    getText(target, 0);
    sendRaw("length", target, WM_GETTEXTLENGTH, 0, 0);
    sendRaw("settingchange", target, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"));
    sendRaw("settingchange null", target, WM_SETTINGCHANGE, 0, 0);
    sendRaw("settext nowhere", target, WM_SETTEXT, 0, kNowhere);
    sendRaw("gettext nowhere", target, WM_GETTEXT, 16, kNowhere);
    static const char readOnly[] = "constant";
    sendRaw("gettext read-only", target, WM_GETTEXT, sizeof readOnly, reinterpret_cast<LPARAM>(readOnly));
    sendRaw("copydata nowhere", target, WM_COPYDATA, 0, kNowhere);
    Header header{42};
    sendRaw("notify", target, kNotify, 0, reinterpret_cast<LPARAM>(&header));
    sendRaw("create", target, WM_CREATE, 0, 0);
    SetLastError(0);
    BOOL posted = PostMessage(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
    Say() << "post settext " << posted << " error " << GetLastError();
    SetLastError(0);
    BOOL notified = SendNotifyMessage(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
    Say() << "notify settext " << notified << " error " << GetLastError();
    sendText(target, nullptr);  // NULL is an empty text
    return 0;
}

// peeker <title>...: reads each window's title as another program would, and tries the bad
// pointers on it (they must fail here, in the sender).
int peeker(const Args& args)
{
    for (const std::string& title : args) {
        HWND target = FindWindow(nullptr, title.c_str());
        getText(target, 64);
        sendRaw("length", target, WM_GETTEXTLENGTH, 0, 0);
        sendRaw("settext nowhere", target, WM_SETTEXT, 0, kNowhere);
        sendRaw("copydata nowhere", target, WM_COPYDATA, 0, kNowhere);
        COPYDATASTRUCT nowhere{2025, 8, reinterpret_cast<void*>(kNowhere)};
        sendRaw("copydata bytes nowhere", target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nowhere));
    }
    return 0;
}

// liarget <title>: WM_GETTEXT from a window that overstates what it wrote.
int liarGet(const Args& args)
{
    HWND target = FindWindow(nullptr, args.at(0).c_str());
    getText(target, 64);
    getText(target, 4);
    return 0;
}

// samepointers: the same messages to a window of another thread of this process: the pointers
// are valid there and pass as they are.
int samePointers(const Args&)
{
    HANDLE thread = CreateThread(nullptr, 0, textWindowThread, nullptr, 0, nullptr);
    HWND target = nullptr;
    while ((target = FindWindow(nullptr, "T2")) == nullptr)
        Sleep(10);
    sendText(target, "mine");
    getText(target, 64);
    Header header{42};
    sendRaw("notify", target, kNotify, 0, reinterpret_cast<LPARAM>(&header));
    PostMessage(target, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    return 0;
}

}  // namespace testclient
