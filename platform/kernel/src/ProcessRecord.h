// Kernel-side state of one unit process.
#pragma once

#include "kernel/KernelTypes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace unitkernel {

class Connection;

enum class ProcessState {
    Starting,  // launched, main thread not yet connected
    Alive,
    Ending,    // windows and handles gone; waiting for the host process to be reaped
    Ended,
};

struct ProcessRecord {
    ProcessId id = 0;
    ProcessId parent = 0;
    std::string exe;
    std::string commandLine;
    std::string modulePath;
    std::string token;
    int hostPid = -1;
    int pidfd = -1;
    int outputFd = -1;
    ProcessState state = ProcessState::Starting;
    ObjectId object = 0;  // the waitable process object

    std::vector<ThreadId> threads;  // live threads, main first
    ThreadId mainThread = 0;
    std::map<std::uint64_t, ObjectId> handles;
    std::uint64_t nextHandle = 0x100;

    std::uint32_t exitCode = 0;
    bool exitCodeKnown = false;
    // The objects of the threads that ended with the process before its exit code was known
    // (it returned from main): they take the code the host reports.
    std::vector<ObjectId> endedWithoutCode;
    std::string outputPartial;  // stdout text after the last newline

    // Connections of threads that said Hello before their creator's CreateThread arrived.
    std::map<std::uint64_t, Connection*> earlyThreads;

    // Who waits for the start: a thread (CreateProcess) or the host.
    ThreadId startedBy = 0;
    std::function<void(ProcessId)> onStarted;
    std::chrono::steady_clock::time_point deadline{};
    // Run once the process has been reaped (e.g. the answer to TerminateProcess).
    std::vector<std::function<void()>> afterReap;

    // What the host sees of the process.
    ProcessInfo info() const
    {
        ProcessInfo out;
        out.processId = id;
        out.exe = exe;
        out.commandLine = commandLine;
        out.alive = state == ProcessState::Alive || state == ProcessState::Starting;
        out.exitCode = exitCode;
        out.hostPid = hostPid;
        out.threads = threads;
        return out;
    }
};

}  // namespace unitkernel
