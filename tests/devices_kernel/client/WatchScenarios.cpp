#include "ClientLog.h"

#include <ce/windows.h>

#include <cstdlib>

namespace deviceclient {

// watch N: waits N times for a directory change in the root, as Wardkeep's storage watcher does,
// and logs what the two mount points are after each.
int watchRoot(const Args& args)
{
    const int rounds = args.empty() ? 1 : std::atoi(args[0].c_str());
    HANDLE change = FindFirstChangeNotification("\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
    if (change == INVALID_HANDLE_VALUE) {
        log("watch failed " + std::to_string(GetLastError()));
        return 1;
    }
    log("watching");
    for (int i = 0; i < rounds; ++i) {
        const DWORD result = WaitForSingleObject(change, INFINITE);
        FindNextChangeNotification(change);
        log("woke " + std::to_string(result) + " sd " + hex(GetFileAttributes("\\SDMMC DISK")) + " usb " +
            hex(GetFileAttributes("\\USB DISK")));
    }
    log("close " + std::to_string(FindCloseChangeNotification(change)));
    return 0;
}

int attributes(const Args&)
{
    for (const char* path : {"\\SDMMC DISK", "\\sdmmc disk", "\\USB DISK", "\\DataStorage"})
        log(std::string(path) + " " + hex(GetFileAttributes(path)));
    return 0;
}

// The CE rules of re-arming: a change signals the object until FindNextChangeNotification; a
// change that came meanwhile keeps it signalled across one FindNextChangeNotification.
int rearm(const Args&)
{
    HANDLE change = FindFirstChangeNotification("\\DataStorage", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
    const auto waitShort = [change] { return std::to_string(WaitForSingleObject(change, 10)); };
    log("quiet " + waitShort());
    CreateDirectory("\\DataStorage\\one", nullptr);
    log("after one " + waitShort());
    log("still " + waitShort());
    CreateDirectory("\\DataStorage\\two", nullptr);
    Sleep(1);  // the kernel sees the change while the object is still signalled
    FindNextChangeNotification(change);
    log("rearmed after two " + waitShort());
    FindNextChangeNotification(change);
    log("rearmed again " + waitShort());
    CreateFile("\\DataStorage\\file.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    log("a file is no folder " + waitShort());
    // "<what> <refused> <last error>"
    const auto refused = [](const char* what, const char* path, DWORD filter) {
        const bool failed = FindFirstChangeNotification(path, FALSE, filter) == INVALID_HANDLE_VALUE;
        const DWORD error = GetLastError();
        log(std::string(what) + " " + std::to_string(failed) + " " + std::to_string(error));
    };
    refused("bad filter", "\\", 0);
    refused("escape", "\\..", FILE_NOTIFY_CHANGE_DIR_NAME);
    refused("missing", "\\Nope", FILE_NOTIFY_CHANGE_DIR_NAME);
    const BOOL closedMutex = FindCloseChangeNotification(CreateMutex(nullptr, FALSE, nullptr));
    const DWORD error = GetLastError();
    log("close mutex " + std::to_string(closedMutex) + " " + std::to_string(error));
    log("close " + std::to_string(FindCloseChangeNotification(change)));
    log("next after close " + std::to_string(FindNextChangeNotification(change)));
    return 0;
}

}  // namespace deviceclient
