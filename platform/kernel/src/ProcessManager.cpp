/*
 * Runs the life of unit processes and their threads, from launch over the first Hello to exit,
 * reaping and the freeing of records. A process goes from Starting to Alive when its main thread
 * connects, to Ending in beginEnd, and to Ended in reap, once the host process has been collected.
 * Threads, windows and handles go in beginEnd, while the process object is signalled in reap, when
 * the exit code is final. The scheduler's turn is held across starts and reaps, so each path here
 * must release or hand on that hold. Ended records stay in the kernel's maps until freeEnded
 * erases them.
 */
#include "ProcessManager.h"

#include "KernelState.h"
#include "MessageRouter.h"
#include "ObjectTable.h"
#include "HangWatch.h"
#include "ProcessLauncher.h"
#include "Scheduler.h"
#include "WindowManager.h"

#include <ce/winbase.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unitkernel {

namespace {

std::string signalName(int sig)
{
    // sigabbrev_np gives the name without its prefix, such as "SEGV", and null for a number it
    // does not know.
    if (const char* abbrev = sigabbrev_np(sig))
        return std::string("SIG") + abbrev;
    return "signal " + std::to_string(sig);
}

int parentOf(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name in the stat line stands in parentheses and may itself hold spaces or a ')',
    // so parsing starts after the last one: "12 (a b) S 7 ..." gives parent 7.
    auto close = content.rfind(')');
    if (close == std::string::npos)
        return -1;
    int ppid = -1;
    char state = 0;
    if (std::sscanf(content.c_str() + close + 1, " %c %d", &state, &ppid) != 2)
        return -1;
    return ppid;
}

constexpr std::chrono::milliseconds ms(int n) { return std::chrono::milliseconds(n); }

// True when `pid` or one of its first ancestors matches: a program may be started through a
// wrapper (a script that execs or forks it).
template <typename Match>
bool pidOrAncestor(int pid, const Match& match)
{
    // The walk looks at no more than eight processes and also stops at pid 1 or when parentOf
    // returns -1 for a process that is gone.
    for (int depth = 0; pid > 1 && depth < 8; ++depth) {
        if (match(pid))
            return true;
        pid = parentOf(pid);
    }
    return false;
}


}  // namespace

std::optional<ResolvedProgram> ProcessManager::resolve(const std::string& unitPath, std::uint32_t& winError)
{
    // An installed resolver decides alone; the checks of the host file below serve only when there
    // is none.
    if (m_k.resolver())
        return m_k.resolver()(unitPath, winError);
    std::filesystem::path path(unitPath);
    std::error_code ec;
    if (unitPath.empty() || !std::filesystem::is_regular_file(path, ec)) {
        winError = ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    if (access(path.c_str(), X_OK) != 0) {
        winError = ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    ResolvedProgram program;
    program.hostExecutable = path;
    program.exeName = path.filename().string();
    return program;
}

// Returns 0 with winError set when the program cannot be started; no record or object has been
// registered by then. On success the process is in Starting, and hello or checkDeadlines takes it
// further.
ProcessId ProcessManager::launch(const ResolvedProgram& program, const std::string& commandLine, ProcessId parent,
                                 std::uint32_t& winError)
{
    auto p = std::make_unique<ProcessRecord>();
    p->id = m_k.nextId();
    p->parent = parent;
    p->exe = program.exeName.empty() ? program.hostExecutable.filename().string() : program.exeName;
    p->commandLine = commandLine;
    // Without a module path the program counts as lying in the root: "app.exe" gives "\app.exe".
    p->modulePath = program.modulePath.empty() ? "\\" + p->exe : program.modulePath;
    p->token = ProcessLauncher::makeToken();

    std::map<std::string, std::string> env = program.environment;
    // These are set after the program's own environment was copied, so they replace entries of the
    // same name there.
    env["UNIT_SOCKET"] = m_k.socketPath().string();
    env["UNIT_ROOT"] = m_k.config().unitRoot.string();
    env["UNIT_EXE"] = p->exe;
    env["UNIT_TOKEN"] = p->token;

    LaunchedProcess launched;
    std::string error;
    unsigned code = 0;
    if (!ProcessLauncher::launch(program.hostExecutable, program.hostArguments, env, launched, error, code)) {
        winError = code;
        m_k.report("kernel: cannot start " + program.hostExecutable.string() + ": " + error);
        return 0;
    }
    p->hostPid = launched.hostPid;
    p->pidfd = launched.pidfd;
    p->outputFd = launched.outputFd;
    p->state = ProcessState::Starting;
    p->deadline = std::chrono::steady_clock::now() + ms(m_k.config().startTimeoutMs);
    KernelObject& object = m_k.objects().create(ObjectKind::Process);
    // This reference keeps the process object alive without any handle, until reap has signalled
    // it and releases it.
    object.internalRefs = 1;
    object.process = p->id;
    p->object = object.id;

    ProcessId id = p->id;
    ProcessRecord& ref = *p;
    m_k.processes().emplace(id, std::move(p));
    // The callbacks capture the id and look the record up again, because it may have been freed by
    // the time an event arrives.
    m_k.loop().watch(
        ref.outputFd, EPOLLIN,
        [this, id](std::uint32_t) {
            if (ProcessRecord* pr = m_k.process(id))
                drainOutput(*pr);
        },
        true);
    if (ref.pidfd >= 0) {
        m_k.loop().watch(ref.pidfd, EPOLLIN, [this, id](std::uint32_t) {
            if (ProcessRecord* pr = m_k.process(id))
                onPidfd(*pr);
        });
    }
    m_k.trace("start " + ref.exe + " pid=" + std::to_string(id) + " " + TraceLog::quote(commandLine));
    return id;
}

bool ProcessManager::peerBelongsTo(const Connection& conn, const ProcessRecord& p) const
{
    return pidOrAncestor(conn.peerPid(), [&p](int pid) { return pid == p.hostPid; });
}

bool ProcessManager::isUnitPeer(int pid) const
{
    return pidOrAncestor(pid, [this](int candidate) {
        for (const auto& [id, p] : m_k.processes()) {
            if (p->hostPid == candidate)
                return true;
        }
        return false;
    });
}

// Creates the record and object of a connected thread and ties it to its connection through
// threadKey, by which connectionLost finds it again. The HelloReply goes through the scheduler, so
// the thread starts to run when it gets its turn.
ThreadRecord& ProcessManager::newThread(ProcessRecord& p, Connection& conn)
{
    auto t = std::make_unique<ThreadRecord>();
    t->id = m_k.nextId();
    t->process = &p;
    t->connection = &conn;
    KernelObject& object = m_k.objects().create(ObjectKind::Thread);
    object.internalRefs = 1;
    object.process = p.id;
    object.thread = t->id;
    t->object = object.id;
    conn.threadKey = t->id;
    p.threads.push_back(t->id);
    ThreadRecord& ref = *t;
    m_k.threads().emplace(ref.id, std::move(t));

    protocol::HelloReply reply;
    reply.processId = p.id;
    reply.threadId = ref.id;
    reply.exeName = p.exe;
    reply.modulePath = p.modulePath;
    reply.commandLine = p.commandLine;
    reply.spinWaitUs = static_cast<std::uint32_t>(m_k.spinWaitUs());
    m_k.scheduler().readyWithReply(ref, protocol::encodeFrame(reply));
    return ref;
}

// Matches a connection to a process by its token and by the peer's pid or ancestors. Serial 0 is
// the main thread and completes the start. Another serial is bound to the creator that waits for
// it, or parked in earlyThreads until awaitThread asks for it.
void ProcessManager::hello(Connection& conn, const protocol::HelloRequest& r)
{
    ProcessRecord* p = nullptr;
    for (auto& [id, pr] : m_k.processes()) {
        if (pr->token == r.token && (pr->state == ProcessState::Starting || pr->state == ProcessState::Alive))
            p = pr.get();
    }
    if (p == nullptr || !peerBelongsTo(conn, *p)) {
        m_k.report("kernel: refused a connection with an unknown token or from a foreign process");
        m_k.closeConnection(&conn);
        return;
    }
    if (r.threadSerial == 0) {
        if (p->state != ProcessState::Starting) {
            m_k.report("kernel: " + p->exe + " connected its main thread twice; connection closed");
            m_k.closeConnection(&conn);
            return;
        }
        // Output written before the connection is logged ahead of whatever the completed start
        // sets off.
        drainOutput(*p);
        p->state = ProcessState::Alive;
        // The main thread must be recorded before completeStart, which puts its id and a handle to
        // it into the creator's reply.
        p->mainThread = newThread(*p, conn).id;
        completeStart(*p);
        for (auto& m : m_k.modules())
            m->processStarted(m_k.facade(), p->id);
        return;
    }
    // A thread may say Hello before its creator's CreateThread arrives, but only a few at once.
    if (p->state != ProcessState::Alive || p->earlyThreads.count(r.threadSerial) != 0 || p->earlyThreads.size() >= 64) {
        m_k.closeConnection(&conn);
        return;
    }
    for (ThreadId tid : p->threads) {
        ThreadRecord* creator = m_k.thread(tid);
        if (creator && creator->wait == WaitKind::ThreadStart && creator->startSerial == r.threadSerial) {
            bindThread(*p, *creator, conn);
            return;
        }
    }
    // The connection has no ThreadRecord yet, so it carries the process and serial under which it
    // is parked.
    p->earlyThreads[r.threadSerial] = &conn;
    conn.earlyProcess = p->id;
    conn.earlySerial = r.threadSerial;
}

// The CreateThread request and the new thread's Hello can arrive in either order. If the Hello
// came first, its parked connection is bound at once; otherwise the creator waits, keeping the
// turn, until hello binds it or checkDeadlines gives up.
void ProcessManager::awaitThread(ThreadRecord& creator, std::uint64_t serial)
{
    ProcessRecord& p = *creator.process;
    creator.startSerial = serial;
    auto early = p.earlyThreads.find(serial);
    if (early != p.earlyThreads.end()) {
        Connection* conn = early->second;
        p.earlyThreads.erase(early);
        // The connection is no longer parked; newThread gives it a thread key instead.
        conn->earlyProcess = 0;
        bindThread(p, creator, *conn);
        return;
    }
    creator.wait = WaitKind::ThreadStart;
    creator.startDeadline = std::chrono::steady_clock::now() + ms(m_k.config().startTimeoutMs);
    m_k.scheduler().holdForStart(creator.id, 0);
}

void ProcessManager::bindThread(ProcessRecord& p, ThreadRecord& creator, Connection& conn)
{
    ThreadRecord& t = newThread(p, conn);
    protocol::CreateThreadReply reply;
    reply.ok = true;
    reply.threadId = t.id;
    reply.handle = m_k.objects().addHandle(p, t.object);
    creator.startSerial = 0;
    // A creator still in Running was bound directly from awaitThread and has not been blocked, so
    // the reply is only stored. A blocked one came through hello and has to be resumed.
    if (creator.state == ThreadState::Running) {
        creator.pendingReply = protocol::encodeFrame(reply);
        return;
    }
    creator.wait = WaitKind::None;
    m_k.scheduler().resumeHolder(creator, protocol::encodeFrame(reply));
}

// Ends the wait for a child's start. hello calls it when the main thread connects, and beginEnd
// when the process ended while still Starting; in both cases a waiting creator gets a successful
// reply.
void ProcessManager::completeStart(ProcessRecord& p)
{
    ThreadRecord* creator = p.startedBy ? m_k.thread(p.startedBy) : nullptr;
    p.startedBy = 0;
    if (creator && creator->wait == WaitKind::ChildStart && creator->startingChild == p.id &&
        creator->state == ThreadState::Blocked) {
        creator->startingChild = 0;
        protocol::CreateProcessReply reply;
        reply.ok = true;
        reply.processId = p.id;
        reply.processHandle = m_k.objects().addHandle(*creator->process, p.object);
        // A program that ended before it connected has no main thread, and the reply then keeps
        // its default thread fields.
        if (ThreadRecord* main = m_k.thread(p.mainThread)) {
            reply.threadId = main->id;
            reply.threadHandle = m_k.objects().addHandle(*creator->process, main->object);
        }
        m_k.scheduler().resumeHolder(*creator, protocol::encodeFrame(reply));
    } else if ((m_k.scheduler().hold() == Scheduler::Hold::Start) && m_k.scheduler().holdProcess() == p.id) {
        // No creator is waiting, but the scheduler may still hold the turn for this start, and
        // nothing else would run until it is released.
        m_k.scheduler().releaseHold();
    }
    if (p.onStarted) {
        // The callback is moved out before the call, so it runs once even if it leads back here.
        auto fn = std::move(p.onStarted);
        p.onStarted = nullptr;
        fn(p.id);
    }
}

void ProcessManager::flushPartialOutput(ProcessRecord& p)
{
    if (!p.outputPartial.empty()) {
        m_k.log(p.exe, p.outputPartial);
        p.outputPartial.clear();
    }
}

// Reads what the pipe holds without blocking and logs whole lines. An unfinished line stays in
// outputPartial for the next call: "ab\ncd" logs "ab\n" and keeps "cd".
void ProcessManager::drainOutput(ProcessRecord& p)
{
    if (p.outputFd < 0)
        return;
    char buf[8192];
    for (;;) {
        ssize_t n = read(p.outputFd, buf, sizeof buf);
        if (n > 0) {
            p.outputPartial.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // All write ends are closed. The descriptor becomes -1, which makes later calls return
        // early and has the rest flushed below.
        if (n == 0) {
            m_k.loop().unwatch(p.outputFd);
            close(p.outputFd);
            p.outputFd = -1;
        }
        break;
    }
    auto nl = p.outputPartial.rfind('\n');
    if (nl != std::string::npos) {
        m_k.log(p.exe, std::string_view(p.outputPartial).substr(0, nl + 1));
        p.outputPartial.erase(0, nl + 1);
    }
    if (p.outputPartial.size() > 65536)
        flushPartialOutput(p);  // a very long line without newline: log what we have
    if (p.outputFd < 0)
        flushPartialOutput(p);
}

void ProcessManager::connectionLost(Connection& conn)
{
    ThreadRecord* t = m_k.thread(static_cast<ThreadId>(conn.threadKey));
    // A close is expected once the thread has exited or the process is ending, so just the
    // connection is cleaned up.
    if (t == nullptr || t->state == ThreadState::Exited || t->process->state != ProcessState::Alive) {
        m_k.closeConnection(&conn);
        return;
    }
    // A thread's connection closed without ExitThread/ExitProcess: the process died or broke.
    ProcessRecord& p = *t->process;
    m_k.closeConnection(&conn);
    beginEnd(p);
}

// Kills the host process and ends the unit process at once, without waiting. The host process is
// collected later by reap; without a known exit code the result is then 128 + 9 = 137.
void ProcessManager::crash(ProcessRecord& p)
{
    if (p.hostPid > 0 && p.state != ProcessState::Ended)
        kill(p.hostPid, SIGKILL);
    beginEnd(p);
}

// Blocks the kernel host until the process is reaped or reapTimeoutMs has passed. On a timeout the
// process stays unreaped, and the pidfd watch or checkDeadlines collects it later.
void ProcessManager::awaitReap(ProcessRecord& p)
{
    using std::chrono::steady_clock;
    const steady_clock::time_point deadline = steady_clock::now() + ms(m_k.config().reapTimeoutMs);
    while (p.state != ProcessState::Ended && p.hostPid > 0) {
        int status = 0;
        // WNOHANG gives 0 while the process still runs, and the loop then waits a little before it
        // asks again.
        const pid_t r = waitpid(p.hostPid, &status, WNOHANG);
        if (r == p.hostPid) {
            reap(p, status);
            return;
        }
        if (r < 0)
            return;  // not ours to wait for: the pidfd or the deadline check reaps it
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            m_k.report("kernel: " + p.exe + " was still there " + std::to_string(m_k.config().reapTimeoutMs) +
                       " ms after it was killed; it is reaped when it goes");
            return;
        }
        // Host time, not unit time: a killed process is normally gone within a millisecond.
        if (p.pidfd >= 0) {
            pollfd gone{p.pidfd, POLLIN, 0};
            // The pidfd becomes readable when the process exits, so this wakes at once; the cap of
            // 100 ms has the deadline looked at regularly.
            poll(&gone, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        } else {
            usleep(1000);
        }
    }
}

void ProcessManager::terminate(ProcessRecord& p, std::uint32_t code, std::function<void()> afterReap)
{
    // The first known code wins: a process that already gave its exit code keeps it when it is
    // terminated afterwards.
    if (!p.exitCodeKnown) {
        p.exitCode = code;
        p.exitCodeKnown = true;
    }
    if (afterReap)
        p.afterReap.push_back(std::move(afterReap));
    crash(p);
    // The turn is held until reap finds this process in the hold and releases it, so no unit
    // thread runs before the exit is complete.
    if (p.state != ProcessState::Ended)
        m_k.scheduler().holdForReap(p.id);
}

// With codeKnown false the exit code stays open, and reap takes it from the host process's wait
// status.
void ProcessManager::exitProcess(ThreadRecord& t, std::uint32_t code, bool codeKnown)
{
    ProcessRecord& p = *t.process;
    if (codeKnown) {
        p.exitCode = code;
        p.exitCodeKnown = true;
    }
    beginEnd(p);
}

void ProcessManager::exitThread(ThreadRecord& t, std::uint32_t code)
{
    ProcessRecord& p = *t.process;
    // This must be asked before endThread, which removes the thread from the scheduler.
    bool holder = m_k.scheduler().running() == t.id;
    m_k.windowManager().destroyThreadWindows(t);
    endThread(t, code);
    if (holder)
        m_k.scheduler().releaseHold();
    if (p.threads.empty()) {
        // The last thread is gone, so the host process is about to exit by itself.
        p.exitCode = code;
        p.exitCodeKnown = true;
        beginEnd(p);
    }
}

// Ends one thread: it leaves the scheduler, its mutexes are abandoned, its timeout is cancelled
// and its object is signalled. A second call does nothing. The record itself stays in the map, so
// references held by callers remain valid until freeEnded.
void ProcessManager::endThread(ThreadRecord& t, std::uint32_t code)
{
    if (t.state == ThreadState::Exited)
        return;
    m_k.scheduler().remove(t);
    m_k.hangWatch().threadEnded(t);
    t.state = ThreadState::Exited;
    m_endedThreads.push_back(t.id);
    t.wait = WaitKind::None;
    t.pendingReply.reset();
    m_k.objects().threadEnded(t);
    m_k.router().threadEnded(t);
    if (t.timeoutEvent) {
        m_k.due().cancel(t.timeoutEvent);
        t.timeoutEvent = 0;
    }
    auto& list = t.process->threads;
    // This changes the process's thread list, which is why beginEnd loops over a copy.
    list.erase(std::remove(list.begin(), list.end(), t.id), list.end());
    if (t.connection)
        m_k.closeConnection(t.connection);  // nothing more is read from a thread that has ended
    if (KernelObject* o = m_k.objects().get(t.object)) {
        // The exit code is stored before signalChanged, so a waiter that wakes up finds it in
        // place.
        o->exitCode = code;
        o->priority = t.priority;
        o->signalled = true;
        m_k.objects().signalChanged(*o);
    }
    // Released last, because the object may be destroyed with this reference.
    m_k.objects().releaseInternal(t.object);
}

// Takes a process out of the unit while its host process may still exist. Later calls return at
// once, so exit, crash, a lost connection and reap can all lead here in any order. What depends on
// the host's exit status is left to reap.
void ProcessManager::beginEnd(ProcessRecord& p)
{
    if (p.state == ProcessState::Ending || p.state == ProcessState::Ended)
        return;
    bool wasStarting = p.state == ProcessState::Starting;
    Scheduler& s = m_k.scheduler();
    ThreadId holder = s.hold() == Scheduler::Hold::Running || s.hold() == Scheduler::Hold::Start ? s.holdThread() : 0;
    // Worked out before the threads end, since endThread removes them from the scheduler and could
    // change the hold.
    bool holdsTurn = (holder != 0 && m_k.thread(holder) && m_k.thread(holder)->process == &p) ||
                     (s.hold() == Scheduler::Hold::Start && s.holdProcess() == p.id);
    p.state = ProcessState::Ending;
    p.deadline = std::chrono::steady_clock::now() + ms(m_k.config().reapTimeoutMs);
    drainOutput(p);
    m_k.windowManager().destroyProcessWindows(p);
    std::vector<ThreadId> threads = p.threads;
    for (ThreadId tid : threads) {
        ThreadRecord* t = m_k.thread(tid);
        if (t == nullptr)
            continue;
        // These threads end before the exit code is known; reap writes the final code into their
        // objects.
        if (!p.exitCodeKnown)
            p.endedWithoutCode.push_back(t->object);
        endThread(*t, p.exitCode);
    }
    // Closing a connection takes it out of the map.
    auto early = std::move(p.earlyThreads);
    p.earlyThreads.clear();
    for (const auto& [serial, conn] : early) {
        conn->earlyProcess = 0;
        m_k.closeConnection(conn);
    }
    m_k.objects().closeAll(p);
    for (auto& m : m_k.modules())
        m->processEnded(m_k.facade(), p.id);
    // If another process has the turn it keeps it; otherwise the turn is held until this process
    // is reaped.
    if (holdsTurn || !s.turnHeld())
        s.holdForReap(p.id);
    // A program that ended before it connected still started: its creator goes on once it is
    // reaped, so its exit is traced first.
    if (wasStarting)
        completeStart(p);
}

void ProcessManager::onPidfd(ProcessRecord& p)
{
    int status = 0;
    pid_t r = waitpid(p.hostPid, &status, WNOHANG);
    if (r == p.hostPid)
        reap(p, status);
}

// Completes the end with the host's wait status, which the caller has already collected. Later
// calls return at once, so the trace line, the signal and the callbacks happen once per process.
void ProcessManager::reap(ProcessRecord& p, int status)
{
    if (p.state == ProcessState::Ended)
        return;
    // A process that died by itself has not been through this yet; for one already ending it does
    // nothing.
    beginEnd(p);
    drainOutput(p);
    flushPartialOutput(p);
    std::string how;
    // A code given by the program comes first, because the host status keeps just 8 bits: 300
    // would come back as 44. Without one, a normal host exit supplies the code, and death by
    // signal 11 gives 139 and "crash SIGSEGV".
    if (p.exitCodeKnown) {
        how = "code=" + std::to_string(p.exitCode);
    } else if (WIFEXITED(status)) {
        p.exitCode = static_cast<std::uint32_t>(WEXITSTATUS(status));
        how = "code=" + std::to_string(p.exitCode);
    } else {
        int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
        p.exitCode = 128u + static_cast<std::uint32_t>(sig);
        how = "crash " + signalName(sig);
    }
    p.state = ProcessState::Ended;
    m_reaped.push_back(p.id);
    m_k.trace("exit " + p.exe + " pid=" + std::to_string(p.id) + " " + how);
    if (p.pidfd >= 0) {
        m_k.loop().unwatch(p.pidfd);
        close(p.pidfd);
        p.pidfd = -1;
    }
    if (p.outputFd >= 0) {
        m_k.loop().unwatch(p.outputFd);
        close(p.outputFd);
        p.outputFd = -1;
    }
    // Corrects the provisional codes stored by beginEnd. An object whose last reference is gone is
    // no longer found and is skipped.
    for (ObjectId thread : p.endedWithoutCode) {
        if (KernelObject* o = m_k.objects().get(thread))
            o->exitCode = p.exitCode;
    }
    p.endedWithoutCode.clear();
    if (KernelObject* o = m_k.objects().get(p.object)) {
        o->exitCode = p.exitCode;
        o->signalled = true;
        m_k.objects().signalChanged(*o);
    }
    m_k.objects().releaseInternal(p.object);
    if (m_k.scheduler().hold() == Scheduler::Hold::Reap && m_k.scheduler().holdProcess() == p.id)
        m_k.scheduler().releaseHold();
    // Run last, when the state, exit code and hold are settled. The list is moved out first, so a
    // callback that adds to it does not disturb the loop.
    auto after = std::move(p.afterReap);
    p.afterReap.clear();
    for (auto& fn : after)
        fn();
}

// Enforces the time limits for starting, ending and thread creation, and reaps processes that have
// no pidfd to report their end.
void ProcessManager::checkDeadlines()
{
    auto now = std::chrono::steady_clock::now();
    // The ids are copied because reap and crash run callbacks that may change the process map.
    std::vector<ProcessId> ids;
    for (auto& [id, p] : m_k.processes())
        ids.push_back(id);
    for (ProcessId id : ids) {
        ProcessRecord* p = m_k.process(id);
        if (p == nullptr || p->state == ProcessState::Ended)
            continue;
        if (p->pidfd < 0) {
            int status = 0;
            if (waitpid(p->hostPid, &status, WNOHANG) == p->hostPid) {
                reap(*p, status);
                continue;
            }
        }
        if (now < p->deadline)
            continue;
        if (p->state == ProcessState::Starting) {
            m_k.report("kernel: " + p->exe + " did not connect within " +
                       std::to_string(m_k.config().startTimeoutMs) + " ms and was killed");
            // crash moves the process to Ending and sets a new deadline, so the branch below takes
            // over if it does not go away.
            crash(*p);
        } else if (p->state == ProcessState::Ending) {
            kill(p->hostPid, SIGKILL);
            // Pushes the next attempt a minute away, so the kill is not repeated on each check.
            p->deadline = now + ms(60000);
        }
    }
    for (auto& [id, t] : m_k.threads()) {
        if (t->wait == WaitKind::ThreadStart && t->state == ThreadState::Blocked && now >= t->startDeadline) {
            t->wait = WaitKind::None;
            // With the serial cleared, a late Hello no longer matches this creator and is not
            // bound to a call that has already failed.
            t->startSerial = 0;
            protocol::CreateThreadReply reply;
            reply.error = ERROR_TIMEOUT;
            m_k.report("kernel: a thread of " + t->process->exe + " did not connect; CreateThread fails");
            m_k.scheduler().resumeHolder(*t, protocol::encodeFrame(reply));
        }
    }
}

// Erases the records of ended threads and reaped processes. No caller may still hold a reference
// to such a record. Threads go first, because a ThreadRecord points to its process.
void ProcessManager::freeEnded()
{
    if (m_endedThreads.empty() && m_reaped.empty())
        return;
    const Scheduler& s = m_k.scheduler();
    // The lists are moved aside, and entries that cannot go yet are put back for the next call.
    std::vector<ThreadId> threads = std::move(m_endedThreads);
    m_endedThreads.clear();
    for (ThreadId id : threads) {
        auto it = m_k.threads().find(id);
        if (it == m_k.threads().end())
            continue;
        if (s.turnHeld() && s.holdThread() == id)
            m_endedThreads.push_back(id);  // still named by the scheduler's hold: next time
        else
            m_k.threads().erase(it);
    }
    std::vector<ProcessId> reaped = std::move(m_reaped);
    m_reaped.clear();
    for (ProcessId id : reaped) {
        ProcessRecord* p = m_k.process(id);
        if (p == nullptr)
            continue;
        const bool threadsLeft = std::any_of(m_k.threads().begin(), m_k.threads().end(),
                                             [p](const auto& entry) { return entry.second->process == p; });
        // A process stays while a thread record points to it or the scheduler's hold names it.
        if (threadsLeft || (s.turnHeld() && s.holdProcess() == id)) {
            m_reaped.push_back(id);
            continue;
        }
        // The summary must be taken before the record is erased.
        m_k.rememberEnded(p->info());
        m_k.processes().erase(id);
    }
}

// Kills and collects each remaining host process, blocking until it is gone. It bypasses reap, so
// no exit is traced, no object is signalled and no afterReap callback runs.
void ProcessManager::killAll()
{
    for (auto& [id, p] : m_k.processes()) {
        if (p->state == ProcessState::Ended || p->hostPid <= 0)
            continue;
        kill(p->hostPid, SIGKILL);
        waitpid(p->hostPid, nullptr, 0);
        if (p->pidfd >= 0)
            close(p->pidfd);
        if (p->outputFd >= 0) {
            drainOutput(*p);
            // drainOutput closes the descriptor itself at the end of the pipe, so it is checked
            // again to avoid closing it twice.
            if (p->outputFd >= 0)
                close(p->outputFd);
        }
        p->pidfd = -1;
        p->outputFd = -1;
        p->state = ProcessState::Ended;
    }
}

}  // namespace unitkernel
