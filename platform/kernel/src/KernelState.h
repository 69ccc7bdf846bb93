// Everything one unit kernel owns, and the event loop that drives it. The subsystems
// (scheduler, processes, objects, windows, messages, timers) each keep a reference to it.
#pragma once

#include "kernel/Kernel.h"

#include "Connection.h"
#include "ConnectionTable.h"
#include "DueEvents.h"
#include "EventLoop.h"
#include "KernelObject.h"
#include "MessageNames.h"
#include "PaceClock.h"
#include "ProcessRecord.h"
#include "SendChain.h"
#include "ThreadRecord.h"
#include "TraceLog.h"
#include "WindowRecord.h"

#include <protocol/Messages.h>
#include <protocol/RequestDecoder.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace unitkernel {

class Scheduler;
class ProcessManager;
class ObjectTable;
class WindowTable;
class WindowManager;
class MessageRouter;
class TimerTable;
class HangWatch;
class SpinGate;

class KernelState {
public:
    KernelState(Kernel& facade, KernelConfig config);
    ~KernelState();

    // ---- loop ----
    void runUntilIdle();
    // Runs without moving unit time on until pred() holds or the unit is idle.
    bool runWithoutTime(const std::function<bool()>& pred);
    void advance(std::uint32_t ms);
    bool runUntil(const std::function<bool()>& pred, std::uint32_t limitMs);
    void runRealTime(const std::atomic<bool>& stop);
    void execute(std::function<void(Kernel&)> fn);
    void requestStop() { m_loop.wake(); }
    void setPace(ClockPace pace);
    ClockPace pace() const { return m_pace.pace(); }
    bool stepToNextEvent();
    void goOnRealClock();
    void shutdown();
    bool isShutDown() const { return m_shutDown; }
    // Why the run stopped (a thread kept the turn past KernelConfig::turnLimitMs on the
    // virtual clock), or "". Nothing runs any more once it is set.
    const std::string& stalled() const { return m_stalled; }
    // The host's own limit ended the run (a scenario's unit or wall time): as a stall.
    void stopRun(const std::string& reason);
    // The program thread that holds the turn, with its last call; "" when none does.
    std::string turnHolder();
    // Handles the request a preempted thread sent while others had the turn; it has the turn now.
    void dispatchDeferred(ThreadRecord& t);

    // ---- clock ----
    UnitMs now() const { return m_now; }
    std::uint32_t tick() const { return static_cast<std::uint32_t>(m_now); }
    LocalTime localTime() const;
    bool setLocalTime(const LocalTime& t);
    // Unix ms of the local clock now.
    std::int64_t localMs() const { return m_localBaseMs + static_cast<std::int64_t>(m_now); }

    // ---- trace and log ----
    void trace(const std::string& event) { m_trace.trace(m_now, event); }
    void log(const std::string& exe, std::string_view text) { m_trace.logText(m_now, exe, text); }
    // A problem the kernel itself reports: debug log and stderr.
    void report(const std::string& text);
    TraceLog& traceLog() { return m_trace; }

    // ---- records ----
    ThreadRecord* thread(ThreadId id);
    ProcessRecord* process(ProcessId id);
    const ProcessRecord* process(ProcessId id) const;
    std::map<ProcessId, std::unique_ptr<ProcessRecord>>& processes() { return m_processes; }
    const std::map<ProcessId, std::unique_ptr<ProcessRecord>>& processes() const { return m_processes; }
    std::map<ThreadId, std::unique_ptr<ThreadRecord>>& threads() { return m_threads; }
    const std::map<ThreadId, std::unique_ptr<ThreadRecord>>& threads() const { return m_threads; }
    // What the host last saw of the most recent processes whose records were freed (a bounded
    // history, oldest first), so that it can still ask how a program ended.
    const std::deque<ProcessInfo>& endedProcesses() const { return m_endedProcesses; }
    void rememberEnded(ProcessInfo info);
    static constexpr std::size_t kEndedHistory = 64;
    std::uint32_t nextId() { return m_nextId++; }
    std::map<std::uint64_t, SendChain>& chains() { return m_chains; }
    std::uint64_t nextSerial() { return m_nextSerial++; }

    // ---- connections ----
    void closeConnection(Connection* conn);
    ConnectionStats connectionStats() const { return m_connections->stats(); }
    // Sends a frame to the thread and gives it the turn.
    void deliver(ThreadRecord& t, std::vector<std::uint8_t> frame);
    // Cuts a misbehaving client off: its process is treated as crashed.
    void reject(ThreadRecord& t, const std::string& why);

    // ---- request dispatch ----
    void addHandler(std::uint16_t op, std::function<void(RequestContext&, const void*)> handler);
    template <class Request, class Fn>
    void on(Fn fn)
    {
        addHandler(static_cast<std::uint16_t>(Request::kOp), [fn](RequestContext& ctx, const void* r) {
            fn(ctx, *static_cast<const Request*>(r));
        });
    }

    // ---- modules ----
    std::vector<std::shared_ptr<KernelModule>>& modules() { return m_modules; }
    Kernel& facade() { return m_facade; }
    const KernelConfig& config() const { return m_config; }
    const std::filesystem::path& socketPath() const { return m_socketPath; }
    ProgramResolver& resolver() { return m_resolver; }

    DueEvents& due() { return m_due; }
    EventLoop& loop() { return m_loop; }
    MessageNames& names() { return m_names; }
    Scheduler& scheduler() { return *m_scheduler; }
    ProcessManager& processManager() { return *m_processManager; }
    ObjectTable& objects() { return *m_objects; }
    WindowTable& windows() { return *m_windows; }
    const WindowTable& windows() const { return *m_windows; }
    WindowManager& windowManager() { return *m_windowManager; }
    MessageRouter& router() { return *m_router; }
    TimerTable& timers() { return *m_timers; }
    HangWatch& hangWatch() { return *m_hangWatch; }
    // How long the kernel and the programs look for an awaited answer before sleeping (µs).
    int spinWaitUs() const { return m_spinWaitUs; }
    // Tells a thread that looks for its answer that it will not come soon (with spin waits on).
    void noticeWaiting(ThreadRecord& t);

private:
    void setUpRuntimeDir();
    void onConnectionEvent(int fd, std::uint32_t events);
    // The first frame of a connection: a Hello, or the connection is closed.
    void handleFirstFrame(Connection& conn, const protocol::FrameHeader& h,
                          const protocol::RequestDecoder::Result& decoded);
    void handleFrame(Connection& conn, const protocol::FrameHeader& h, std::vector<std::uint8_t>& payload);
    void dispatch(ThreadRecord& t, std::uint16_t op, protocol::RequestDecoder::Result decoded);
    void checkTurnLimit();
    // "its last call: Pump, handling WM_TIMER" or "no call since it started".
    std::string lastCall(const ThreadRecord& t) const;
    void updateClock();
    void runHostCommands();
    void collectModuleEvents();
    bool fireDue();
    // One round: fire what is due, schedule, wait for I/O while the turn is held. Returns
    // false when the unit is idle at the current time.
    bool step(bool mayWaitForTime, UnitMs waitUntil);
    int pollTimeout(bool mayWaitForTime, UnitMs waitUntil) const;
    // Queues a frame for the thread, after a spin notice when its spin time changed; false
    // when the connection failed.
    bool sendFrame(ThreadRecord& t, Connection& conn, std::vector<std::uint8_t> frame);
    bool queueFrame(Connection& conn, std::vector<std::uint8_t> frame);
    // The spin notice for the thread, or nothing when the spin time it knows still holds.
    std::optional<std::vector<std::uint8_t>> spinNotice(ThreadRecord& t);
    // The spin time the thread knows of.
    int toldSpinUs(const ThreadRecord& t) const;
    // How long to look for the next request of the thread that holds the turn (µs).
    int holderSpin();

    Kernel& m_facade;
    KernelConfig m_config;
    EventLoop m_loop;
    TraceLog m_trace;
    DueEvents m_due;
    MessageNames m_names;
    std::filesystem::path m_runtimeDir;
    bool m_ownsRuntimeDir = false;
    std::filesystem::path m_socketPath;
    bool m_shutDown = false;
    std::string m_stalled;

    UnitMs m_now = 0;
    PaceClock m_pace;
    int m_spinWaitUs = 0;
    std::unique_ptr<SpinGate> m_spinGate;
    std::int64_t m_localBaseMs = 0;

    std::map<ProcessId, std::unique_ptr<ProcessRecord>> m_processes;
    std::map<ThreadId, std::unique_ptr<ThreadRecord>> m_threads;
    std::deque<ProcessInfo> m_endedProcesses;
    std::unique_ptr<ConnectionTable> m_connections;
    std::map<std::uint64_t, SendChain> m_chains;
    std::uint32_t m_nextId = 1;
    std::uint64_t m_nextSerial = 1;

    std::vector<std::function<void(RequestContext&, const void*)>> m_handlers;
    std::vector<std::shared_ptr<KernelModule>> m_modules;
    ProgramResolver m_resolver;

    std::mutex m_commandMutex;
    std::deque<std::function<void(Kernel&)>> m_commands;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ProcessManager> m_processManager;
    std::unique_ptr<ObjectTable> m_objects;
    std::unique_ptr<WindowTable> m_windows;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<MessageRouter> m_router;
    std::unique_ptr<TimerTable> m_timers;
    std::unique_ptr<HangWatch> m_hangWatch;
};

}  // namespace unitkernel
