// The life of unit processes and threads: launching host programs, the Hello that binds a
// connection to a process or thread, the output pipes, and every way a process ends (exit,
// crash, kill, malformed request) up to reaping it.
#pragma once

#include "kernel/Kernel.h"

#include <protocol/Messages.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;
class Connection;
struct ProcessRecord;
struct ThreadRecord;

class ProcessManager {
public:
    explicit ProcessManager(KernelState& k) : m_k(k) {}

    // Launches the program; 0 with a Windows error code when it cannot be executed.
    ProcessId launch(const ResolvedProgram& program, const std::string& commandLine, ProcessId parent,
                     std::uint32_t& winError);
    // The default way from a CreateProcess path to a program (the host path itself), or the
    // host's resolver.
    std::optional<ResolvedProgram> resolve(const std::string& unitPath, std::uint32_t& winError);

    void hello(Connection& conn, const protocol::HelloRequest& r);
    // CreateThread: binds the thread whose Hello carries `serial`, now or when it arrives.
    void awaitThread(ThreadRecord& creator, std::uint64_t serial);
    void connectionLost(Connection& conn);
    void drainOutput(ProcessRecord& p);

    // The process is cut off (malformed request, crash): killed and ended.
    void crash(ProcessRecord& p);
    // Waits for a killed process to be gone from the host and reaps it now, so that several
    // processes killed together (a reset of the unit) are traced in the order the caller reaps
    // them, not in the order the host happens to report them. The wait (host time) lasts at
    // most the reap timeout; one still there is reported and reaped whenever the host says so.
    void awaitReap(ProcessRecord& p);
    // Kills the process with the given exit code; `afterReap` runs once it is gone.
    void terminate(ProcessRecord& p, std::uint32_t code, std::function<void()> afterReap);
    void exitProcess(ThreadRecord& t, std::uint32_t code, bool codeKnown);
    void exitThread(ThreadRecord& t, std::uint32_t code);

    void checkDeadlines();
    void killAll();
    // Frees the records of the threads that ended and the processes that were reaped since the
    // last call. The request handler still uses a thread's record after the request that ended
    // it, so this runs at the top of the kernel's loop, never inside a handler. Handles other
    // processes hold to an ended process or thread keep its object (exit code, signalled state).
    void freeEnded();
    // True when the host process `pid` is one of the unit's running processes or a child of one.
    bool isUnitPeer(int pid) const;

private:
    void beginEnd(ProcessRecord& p);
    void endThread(ThreadRecord& t, std::uint32_t code);
    void onPidfd(ProcessRecord& p);
    void reap(ProcessRecord& p, int status);
    void completeStart(ProcessRecord& p);
    void bindThread(ProcessRecord& p, ThreadRecord& creator, Connection& conn);
    ThreadRecord& newThread(ProcessRecord& p, Connection& conn);
    bool peerBelongsTo(const Connection& conn, const ProcessRecord& p) const;
    void flushPartialOutput(ProcessRecord& p);

    KernelState& m_k;
    std::vector<ThreadId> m_endedThreads;
    std::vector<ProcessId> m_reaped;
};

}  // namespace unitkernel
