/*
 * Starts, lists, ends and restarts things as a unit program would, and logs what it sees. spawn
 * creates another program, finds it in a process snapshot, waits for it and logs its exit code;
 * child is a fitting partner, reporting how it was started and returning a fixed code. The others
 * test local handles, a program that stays up, and a system reset.
 */
#include "ClientLog.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

namespace deviceclient {

// spawn PATH [ARGS...]: starts PATH, lists the unit's processes, waits for the child's end.
int spawn(const Args& args)
{
    if (args.empty())
        return 2;
    // The path is left out of the command line, because a client started this way takes its first
    // word as the scenario: {path, "watch", "2"} gives "watch 2".
    std::string commandLine;
    for (std::size_t i = 1; i < args.size(); ++i)
        commandLine += (i > 1 ? " " : "") + args[i];
    PROCESS_INFORMATION info{};
    if (!CreateProcess(args[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                       &info)) {
        log("CreateProcess failed " + std::to_string(GetLastError()));
        return 1;
    }
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        log(std::string("process ") + entry.szExeFile + (entry.th32ProcessID == info.dwProcessId ? " (child)" : ""));
    CloseToolhelp32Snapshot(snapshot);
    // Without this wait GetExitCodeProcess could return STILL_ACTIVE in place of the child's real
    // code.
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    log("child ended " + std::to_string(code));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
}

// The 7 differs from the 0, 1 and 2 the scenarios here use elsewhere, so a parent running spawn
// logs "child ended 7" when the code was passed on properly.
int child(const Args&)
{
    char module[MAX_PATH] = {};
    GetModuleFileName(nullptr, module, MAX_PATH);
    log(std::string("command line ") + GetCommandLine());
    log(std::string("module ") + module);
    const char* manifest = std::getenv("UNIT_MANIFEST");
    log(std::string("manifest ") + (manifest ? "set" : "missing"));
    return 7;
}

// Stays until the unit ends it.
int idle(const Args&)
{
    log("up");
    Sleep(INFINITE);
    return 0;
}

// File handles and the runtime's other local handles (snapshots) never share a value, and
// CloseHandle closes a file; a refused path is reported in the unit's debug log.
int handles(const Args&)
{
    HANDLE file = CreateFile("\\DataStorage\\handles.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    log("distinct " + std::to_string(file != snapshot && file != INVALID_HANDLE_VALUE));
    log("close file " + std::to_string(CloseHandle(file)));
    // The second close is deliberate and should fail. The error is saved at once, before another
    // call can change it.
    const BOOL again = CloseHandle(file);
    const DWORD error = GetLastError();
    log("close file again " + std::to_string(again) + " " + std::to_string(error));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    log("snapshot still open " + std::to_string(Process32First(snapshot, &entry)));
    log("close snapshot " + std::to_string(CloseHandle(snapshot)));
    log("escape " + hex(GetFileAttributes("\\..\\..\\etc")));
    return 0;
}

// Logs before the call, since nothing after it is sure to run. If ResetSystem returns, the second
// row shows it, and the endless sleep keeps the program from ending by itself.
int reset(const Args&)
{
    log("resetting");
    ResetSystem();
    log("reset answered");
    Sleep(INFINITE);
    return 0;
}

}  // namespace deviceclient
