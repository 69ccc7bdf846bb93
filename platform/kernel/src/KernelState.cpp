/*
 * Drives one kernel from an event loop. Each round frees ended records, runs queued host commands,
 * fires due events, gives a thread the turn and polls the sockets. A frame read in the poll goes
 * from onConnectionEvent() through handleFrame() to dispatch(), which runs the handler registered
 * for its op; deliver() sends frames back and marks the thread running. Unit time is the shared
 * m_now, which follows the wall clock or jumps to the next due event once nothing is ready. Once
 * m_stalled holds a reason or the kernel is shut down, step() does nothing more.
 */
#include "KernelState.h"

#include "CivilTime.h"
#include "HangWatch.h"
#include "MessageRequests.h"
#include "MessageRouter.h"
#include "ObjectRequests.h"
#include "ObjectTable.h"
#include "ProcessManager.h"
#include "ProcessRequests.h"
#include "Scheduler.h"
#include "SpinGate.h"
#include "TimerTable.h"
#include "WindowManager.h"
#include "WindowQueries.h"
#include "WindowTable.h"

#include <protocol/RequestDecoder.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unitkernel {

namespace {

// Returns an empty path when neither the user's runtime folder nor /tmp can take a new folder;
// setUpRuntimeDir() treats that as fatal. An XDG_RUNTIME_DIR that is set but empty counts as
// unset.
std::filesystem::path freshRuntimeDir()
{
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/unit-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp() writes the generated name over the X's in place, so it needs a writable buffer
    // with its own terminator.
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        pattern = "/tmp/unit-XXXXXX";
        buf.assign(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr)
            return {};
    }
    return std::filesystem::path(buf.data());
}

// Gives the spin time in µs, 0 meaning no spinning. A negative setting means choose here: 100 on a
// machine with at least four processors online, else 0. A setting of 20000 is cut to 10000, and
// any clock but the real one gets 0 whatever the setting.
int chooseSpinWait(const KernelConfig& config)
{
    if (config.clock != ClockMode::Real)
        return 0;
    if (config.spinWaitUs >= 0)
        return std::min(config.spinWaitUs, 10000);
    return sysconf(_SC_NPROCESSORS_ONLN) >= 4 ? 100 : 0;
}

}  // namespace

KernelState::KernelState(Kernel& facade, KernelConfig config)
    : m_facade(facade),
      m_config(std::move(config)),
      m_trace(m_config),
      m_pace(ClockPace{m_config.clock == ClockMode::Real ? ClockPace::Mode::Wall : ClockPace::Mode::Jump, 1})
{
    // The handler table must have its full size before the registerAll() calls below, because
    // addHandler() drops an op that lies beyond the end.
    m_handlers.resize(protocol::kOpCount);
    // A start time that is no valid date falls back to the default LocalTime. As m_now is still 0
    // here, the start time itself is the base that localMs() adds to.
    LocalTime start = m_config.startLocalTime;
    if (!CivilTime::valid(start))
        start = LocalTime{};
    m_localBaseMs = CivilTime::toMs(start);
    m_spinWaitUs = chooseSpinWait(m_config);
    m_spinGate = std::make_unique<SpinGate>(m_spinWaitUs, m_config.cpuStatFile);

    m_hangWatch = std::make_unique<HangWatch>(*this);
    m_scheduler = std::make_unique<Scheduler>(*this);
    m_objects = std::make_unique<ObjectTable>(*this);
    m_windows = std::make_unique<WindowTable>(*this);
    m_timers = std::make_unique<TimerTable>(*this);
    m_router = std::make_unique<MessageRouter>(*this);
    m_windowManager = std::make_unique<WindowManager>(*this);
    m_processManager = std::make_unique<ProcessManager>(*this);
    ObjectRequests::registerAll(*this);
    ProcessRequests::registerAll(*this);
    MessageRequests::registerAll(*this);
    m_windowManager->registerHandlers();
    WindowQueries(*this).registerHandlers();
    m_connections = std::make_unique<ConnectionTable>(
        m_loop,
        ConnectionTable::Limits{m_config.helloTimeoutMs, m_config.unitProcessHelloTimeoutMs,
                                m_config.maxWaitingForHello},
        [this](int fd, std::uint32_t events) { onConnectionEvent(fd, events); },
        [this](const std::string& text) { report(text); });
    m_connections->setUnitPeerCheck([this](int pid) { return m_processManager->isUnitPeer(pid); });
    // Comes last because it starts listening, which needs the connection table made above.
    setUpRuntimeDir();
}

// shutdown() may already have been called by the host; its flag makes this second call do nothing.
KernelState::~KernelState() { shutdown(); }

void KernelState::setUpRuntimeDir()
{
    if (m_config.runtimeDir.empty()) {
        m_runtimeDir = freshRuntimeDir();
        // Ownership decides whether shutdown() deletes the whole folder. A generated folder is
        // owned. A configured one is owned only if create_directories() made it just now, so a
        // folder that was there before keeps its other files.
        m_ownsRuntimeDir = true;
    } else {
        m_runtimeDir = m_config.runtimeDir;
        std::error_code ec;
        m_ownsRuntimeDir = std::filesystem::create_directories(m_runtimeDir, ec);
    }
    // Mode 0700 keeps other users from reaching the socket inside. If creating a configured folder
    // failed above, chmod() fails too, so both errors end up here.
    if (m_runtimeDir.empty() || chmod(m_runtimeDir.c_str(), 0700) != 0) {
        std::fprintf(stderr, "unit kernel: cannot set up the runtime folder %s: %s\n", m_runtimeDir.c_str(),
                     std::strerror(errno));
        std::abort();
    }
    // A socket file left from an earlier run would make binding to the same path fail, so it is
    // removed first.
    m_socketPath = m_runtimeDir / "unit.sock";
    ::unlink(m_socketPath.c_str());
    std::string error;
    if (!m_connections->listen(m_socketPath, error)) {
        std::fprintf(stderr, "unit kernel: %s\n", error.c_str());
        std::abort();
    }
}

void KernelState::shutdown()
{
    if (m_shutDown)
        return;
    // Set before the work below, so that a nested call returns at once and step() runs no further
    // round.
    m_shutDown = true;
    m_processManager->killAll();
    m_connections->closeAll();
    // Errors from the removals land in ec and are ignored: the cleanup is best effort and also
    // runs from the destructor.
    std::error_code ec;
    std::filesystem::remove(m_socketPath, ec);
    if (m_ownsRuntimeDir)
        std::filesystem::remove_all(m_runtimeDir, ec);
}

// On the virtual clock unit time stands still while a thread computes, so the limit is measured
// with the steady clock from the start of the turn. step() calls this after each poll with the
// turn held, and such a poll sleeps at most 250 ms, so a stall can be noticed about that much
// late.
void KernelState::checkTurnLimit()
{
    const int limit = m_config.turnLimitMs;
    if (m_config.clock != ClockMode::Virtual || limit <= 0 || m_scheduler->hold() != Scheduler::Hold::Running)
        return;
    const ThreadRecord* t = thread(m_scheduler->running());
    if (t == nullptr || std::chrono::steady_clock::now() - t->turnStart < std::chrono::milliseconds(limit))
        return;
    // Whole seconds are shown as such: 5000 gives "5 s", 1500 gives "1500 ms".
    const std::string held = limit % 1000 == 0 ? std::to_string(limit / 1000) + " s" : std::to_string(limit) + " ms";
    m_stalled = m_hangWatch->who(*t) + " has kept the turn for " + held + " of wall time without calling the kernel (" +
                lastCall(*t) + "); the unit's clock cannot go on, so the run stops";
    report("kernel: " + m_stalled);
}

std::string KernelState::lastCall(const ThreadRecord& t) const
{
    std::string last = t.requestOp == 0 ? "no call since it started"
                                        : std::string("its last call: ") +
                                              protocol::opName(static_cast<protocol::Op>(t.requestOp));
    // The messages being handled are nested; the last entry is the innermost one, which the thread
    // is in now.
    if (!t.handling.empty())
        last += ", handling " + m_names.nameOf(t.handling.back().message);
    return last;
}

std::string KernelState::turnHolder()
{
    if (m_scheduler->hold() != Scheduler::Hold::Running)
        return {};
    const ThreadRecord* t = thread(m_scheduler->running());
    return t == nullptr ? std::string() : m_hangWatch->who(*t) + " (" + lastCall(*t) + ")";
}

void KernelState::stopRun(const std::string& reason)
{
    // The first reason wins, so a later stop does not hide the original stall. An empty reason is
    // ignored because an empty m_stalled means the run goes on.
    if (!m_stalled.empty() || reason.empty())
        return;
    m_stalled = reason;
    report("kernel: " + m_stalled);
}

void KernelState::report(const std::string& text)
{
    log("kernel", text);
    if (!m_config.echoLog)
        std::fprintf(stderr, "%s\n", text.c_str());
}

// ---- clock ----

void KernelState::updateClock()
{
    if (!m_pace.followsWall())
        return;
    const UnitMs wall = m_pace.unitAt(std::chrono::steady_clock::now());
    // The clock is only ever raised here. A wall reading behind m_now leaves it as it is.
    if (wall > m_now)
        m_now = wall;
}

void KernelState::setPace(ClockPace pace)
{
    // Counts the time that passed under the old pace before the new pace starts from m_now;
    // otherwise that stretch would be lost.
    updateClock();
    // Unit time goes on from where it stands: it never runs backwards, whatever the pace was.
    m_pace.set(pace, m_now);
}

// Finishes the work of the present moment, moves the clock to the next due event and runs what
// that sets off. Returns false, with the clock not jumped, when nothing is scheduled.
bool KernelState::stepToNextEvent()
{
    runUntilIdle();
    const auto next = m_due.nextDue();
    if (!next)
        return false;
    if (*next > m_now)
        m_now = *next;
    runUntilIdle();
    // The jump put m_now ahead of the wall reading. Setting the same pace again anchors it at the
    // new m_now; without this the clock would stand still until the wall time caught up.
    if (m_pace.followsWall())
        m_pace.set(m_pace.pace(), m_now);
    return true;
}

void KernelState::goOnRealClock()
{
    setPace({ClockPace::Mode::Wall, 1});
    m_hangWatch->start();
}

LocalTime KernelState::localTime() const { return CivilTime::fromMs(localMs()); }

bool KernelState::setLocalTime(const LocalTime& t)
{
    if (!CivilTime::valid(t))
        return false;
    // Only the base moves, never m_now, so due events keep their times. With m_now at 5000 and a
    // new local time of 1000000 ms, the base becomes 995000 and localMs() gives 1000000 at once.
    m_localBaseMs = CivilTime::toMs(t) - static_cast<std::int64_t>(m_now);
    return true;
}

// ---- records ----

ThreadRecord* KernelState::thread(ThreadId id)
{
    auto it = m_threads.find(id);
    return it == m_threads.end() ? nullptr : it->second.get();
}

ProcessRecord* KernelState::process(ProcessId id)
{
    auto it = m_processes.find(id);
    return it == m_processes.end() ? nullptr : it->second.get();
}

const ProcessRecord* KernelState::process(ProcessId id) const
{
    auto it = m_processes.find(id);
    return it == m_processes.end() ? nullptr : it->second.get();
}

void KernelState::rememberEnded(ProcessInfo info)
{
    // Adding comes before trimming, so the 65th entry pushes out the oldest and the history stays
    // at 64.
    m_endedProcesses.push_back(std::move(info));
    if (m_endedProcesses.size() > kEndedHistory)
        m_endedProcesses.pop_front();
}

// ---- connections ----

void KernelState::closeConnection(Connection* conn)
{
    if (conn == nullptr)
        return;
    // Pointers to the connection are cleared before the table closes it, so none is left dangling.
    // The comparison with conn matters: a thread that now uses another connection must keep it.
    if (ThreadRecord* t = thread(static_cast<ThreadId>(conn->threadKey)); t && t->connection == conn)
        t->connection = nullptr;
    // A thread that said Hello before its creator's CreateThread is kept by its process until then.
    if (ProcessRecord* p = conn->earlyProcess != 0 ? process(conn->earlyProcess) : nullptr) {
        // The same serial may by now belong to another connection, so the entry is erased only if
        // it still holds this one.
        if (auto it = p->earlyThreads.find(conn->earlySerial); it != p->earlyThreads.end() && it->second == conn)
            p->earlyThreads.erase(it);
    }
    m_connections->close(conn);
}

// Writes pending output first, then reads, then handles the complete frames. Handling a frame can
// close the connection, so conn may be used afterwards only if the table still maps fd to it.
void KernelState::onConnectionEvent(int fd, std::uint32_t events)
{
    Connection* conn = m_connections->find(fd);
    if (conn == nullptr)
        return;
    if (events & EPOLLOUT) {
        if (!conn->flush()) {
            m_processManager->connectionLost(*conn);
            return;
        }
        // Stops asking for writability once the buffer is empty. A socket is writable nearly all
        // the time and would otherwise wake the loop without need.
        if (!conn->hasPendingOutput())
            m_loop.modify(fd, EPOLLIN | EPOLLRDHUP);
    }
    // Before its Hello a connection holds at most a Hello; the rest stays in the socket.
    bool open = conn->readAvailable(ConnectionTable::maxBuffered(*conn));
    protocol::FrameHeader header;
    std::vector<std::uint8_t> payload;
    std::string refused;
    // The lookup is repeated before every frame because the previous one may have closed conn, for
    // example through reject().
    while (m_connections->find(fd) == conn &&
           conn->nextFrame(header, payload, refused, ConnectionTable::maxPayload(*conn)))
        handleFrame(*conn, header, payload);
    if (m_connections->find(fd) != conn)
        return;
    // A refused frame from a known thread costs its whole process. Without a thread there is no
    // process to blame, so just the connection is closed.
    if (!refused.empty()) {
        if (ThreadRecord* t = thread(static_cast<ThreadId>(conn->threadKey)))
            reject(*t, refused);
        else {
            report("kernel: a connection that did not start with a valid Hello was closed (" + refused + ")");
            closeConnection(conn);
        }
        return;
    }
    // Loss is handled after the frames, so requests that arrived before the client hung up are
    // still carried out.
    if (!open || (events & (EPOLLHUP | EPOLLERR)))
        m_processManager->connectionLost(*conn);
}

void KernelState::handleFrame(Connection& conn, const protocol::FrameHeader& h, std::vector<std::uint8_t>& payload)
{
    // Brings unit time up to date first, so that the handler works with the moment of arrival
    // rather than that of the last round.
    updateClock();
    auto decoded = protocol::RequestDecoder::decode(h.op, payload);
    // A key of 0 means that no thread is bound to the connection yet.
    if (conn.threadKey == 0) {
        handleFirstFrame(conn, h, decoded);
        return;
    }
    ThreadRecord* t = thread(static_cast<ThreadId>(conn.threadKey));
    if (t == nullptr || t->state == ThreadState::Exited) {
        closeConnection(&conn);
        return;
    }
    // The output pipes of this batch were drained first; only a full batch may have left one.
    if (m_loop.lastBatchFull())
        m_processManager->drainOutput(*t->process);
    // A preempted thread did not know that it lost the turn, so its request is legitimate. It is
    // kept as raw bytes until the thread has the turn again, and dispatchDeferred() decodes it
    // then.
    if (t->state == ThreadState::Blocked && t->wait == WaitKind::Preempted) {
        m_scheduler->deferRequest(*t, h.op, std::move(payload));
        return;
    }
    // In any other state the thread should be waiting for an answer, so a request now breaks the
    // protocol.
    if (t->state != ThreadState::Running) {
        reject(*t, std::string("request ") + protocol::opName(static_cast<protocol::Op>(h.op)) + " out of turn");
        return;
    }
    dispatch(*t, h.op, std::move(decoded));
}

void KernelState::handleFirstFrame(Connection& conn, const protocol::FrameHeader& h,
                                   const protocol::RequestDecoder::Result& decoded)
{
    if (conn.saidHello) {
        // A thread that said Hello before its creator's CreateThread waits for the answer.
        report(std::string("kernel: a thread sent ") + protocol::opName(static_cast<protocol::Op>(h.op)) +
               " before it was started; connection closed");
        closeConnection(&conn);
        return;
    }
    // Null both for a frame that failed to decode and for a well-formed request of another kind;
    // the report below tells the two apart.
    auto* hello = std::get_if<protocol::HelloRequest>(&decoded.request);
    if (hello == nullptr) {
        report("kernel: a connection that did not start with a valid Hello was closed (" +
               (decoded.ok() ? std::string("not Hello") : decoded.error) + ")");
        closeConnection(&conn);
        return;
    }
    m_connections->saidHello(conn);
    m_processManager->hello(conn, *hello);
}

// The thread must have a deferred request, as it is dereferenced unchecked. The slot is emptied
// before the dispatch, so the same request cannot be run twice.
void KernelState::dispatchDeferred(ThreadRecord& t)
{
    std::vector<std::uint8_t> payload = std::move(*t.deferredRequest);
    t.deferredRequest.reset();
    dispatch(t, t.deferredOp, protocol::RequestDecoder::decode(t.deferredOp, payload));
}

void KernelState::dispatch(ThreadRecord& t, std::uint16_t op, protocol::RequestDecoder::Result decoded)
{
    if (!decoded.ok()) {
        reject(t, decoded.error);
        return;
    }
    // Hello is valid only as a connection's first frame, which handleFirstFrame() takes; here the
    // thread is already known, so a second one is refused.
    if (op >= m_handlers.size() || !m_handlers[op] || op == static_cast<std::uint16_t>(protocol::Op::Hello)) {
        reject(t, std::string("unexpected request ") + protocol::opName(static_cast<protocol::Op>(op)));
        return;
    }
    // Stored before the handler runs, so that a stall report can name this call.
    t.requestOp = op;
    // Records how long the thread took since its last answer, compared with the spin time.
    // holderSpin() uses this to decide whether looking for its next request is worthwhile.
    if (m_spinWaitUs > 0)
        t.requests.record(std::chrono::steady_clock::now() - t.answeredAt, std::chrono::microseconds(m_spinWaitUs));
    RequestContext ctx(*this, t);
    // The handler receives the address of the concrete request as an untyped pointer and on()
    // casts it back, so the op and the variant's type must match. An empty variant runs no
    // handler.
    std::visit(
        [&](const auto& request) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(request)>, std::monostate>)
                m_handlers[op](ctx, &request);
        },
        decoded.request);
    for (auto& m : m_modules)
        m->requestHandled(m_facade);
    // The record is still valid even if the handler ended the thread, because ended records are
    // freed only at the start of step().
    m_scheduler->finishRequest(t);
}

void KernelState::deliver(ThreadRecord& t, std::vector<std::uint8_t> frame)
{
    // The thread gets the turn even when it has no connection to send to.
    m_scheduler->markRunning(t);
    Connection* conn = t.connection;
    if (conn == nullptr)
        return;
    // Taken before the send, so that the measured gap covers the whole time the client had to
    // react.
    if (m_spinWaitUs > 0)
        t.answeredAt = std::chrono::steady_clock::now();
    if (!sendFrame(t, *conn, std::move(frame)))
        m_processManager->connectionLost(*conn);
}

// Sends nothing when spinning is off. If the thread was told 0 but the gate now allows spinning,
// the notice still goes out, and sendFrame() puts the new spin time in front of it.
void KernelState::noticeWaiting(ThreadRecord& t)
{
    if (m_spinWaitUs == 0 || t.connection == nullptr)
        return;
    // A thread told not to look sleeps at once anyway: the notice would only wake it.
    if (toldSpinUs(t) == 0 && m_spinGate->spinUs(std::chrono::steady_clock::now()) == 0)
        return;
    std::vector<std::uint8_t> frame(protocol::FrameHeader::kSize);
    protocol::FrameHeader{0, protocol::kWaitingNoticeOp, 0}.writeTo(frame.data());
    // A connection that fails here is gone; the event loop sees it close as any other.
    sendFrame(t, *t.connection, std::move(frame));
}

std::optional<std::vector<std::uint8_t>> KernelState::spinNotice(ThreadRecord& t)
{
    if (m_spinWaitUs == 0)
        return std::nullopt;
    const int now = m_spinGate->spinUs(std::chrono::steady_clock::now());
    if (now == toldSpinUs(t))
        return std::nullopt;
    // Remembered as soon as the notice is built, so the caller has to send it; otherwise the
    // thread would go on with the old value and get no further notice until the time changes.
    t.toldSpinUs = now;
    std::vector<std::uint8_t> frame(protocol::FrameHeader::kSize + protocol::kSpinNoticeLength);
    protocol::FrameHeader{protocol::kSpinNoticeLength, protocol::kSpinNoticeOp, 0}.writeTo(frame.data());
    // Low byte first: 300 (0x12C) gives 0x2C, then 0x01.
    for (std::size_t i = 0; i < protocol::kSpinNoticeLength; ++i)
        frame[protocol::FrameHeader::kSize + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(now) >> (8 * i));
    return frame;
}

// A negative value means no notice was sent yet; the thread then counts as using the kernel's own
// spin time.
int KernelState::toldSpinUs(const ThreadRecord& t) const { return t.toldSpinUs < 0 ? m_spinWaitUs : t.toldSpinUs; }

bool KernelState::sendFrame(ThreadRecord& t, Connection& conn, std::vector<std::uint8_t> frame)
{
    // The notice goes ahead of the frame, so the thread learns the new spin time before it acts on
    // the answer.
    if (auto notice = spinNotice(t); notice && !queueFrame(conn, std::move(*notice)))
        return false;
    return queueFrame(conn, std::move(frame));
}

bool KernelState::queueFrame(Connection& conn, std::vector<std::uint8_t> frame)
{
    if (!conn.send(std::move(frame)))
        return false;
    if (conn.hasPendingOutput())
        m_loop.modify(conn.fd(), EPOLLIN | EPOLLRDHUP | EPOLLOUT);  // the rest when it drains
    return true;
}

// The whole process is crashed, not just the thread. The thread's process pointer must be set.
void KernelState::reject(ThreadRecord& t, const std::string& why)
{
    ProcessRecord* p = t.process;
    report("kernel: " + p->exe + " (pid " + std::to_string(p->id) + ", thread " + std::to_string(t.id) +
           ") sent a malformed request (" + why + "); the process is cut off");
    m_processManager->crash(*p);
}

void KernelState::addHandler(std::uint16_t op, std::function<void(RequestContext&, const void*)> handler)
{
    // An op outside the table is silently ignored, and a second registration for an op replaces
    // the first.
    if (op < m_handlers.size())
        m_handlers[op] = std::move(handler);
}

// ---- the loop ----

void KernelState::execute(std::function<void(Kernel&)> fn)
{
    {
        // The lock covers the queue alone, so another thread may queue a command while the loop
        // runs. The wake that follows ends a sleeping poll, so the command need not wait for the
        // timeout.
        std::lock_guard<std::mutex> lock(m_commandMutex);
        m_commands.push_back(std::move(fn));
    }
    m_loop.wake();
}

void KernelState::runHostCommands()
{
    for (;;) {
        std::function<void(Kernel&)> fn;
        {
            std::lock_guard<std::mutex> lock(m_commandMutex);
            if (m_commands.empty())
                return;
            fn = std::move(m_commands.front());
            m_commands.pop_front();
        }
        // Called with the lock released, so a command may itself call execute() without deadlock;
        // what it adds runs in this same pass.
        fn(m_facade);
    }
}

void KernelState::collectModuleEvents()
{
    for (auto& m : m_modules)
        m->collectEvents(m_facade);
}

bool KernelState::fireDue()
{
    bool fired = false;
    // Events are taken one at a time, so one that a callback schedules for the current time fires
    // in this pass too.
    while (auto fn = m_due.popDue(m_now)) {
        (*fn)();
        fired = true;
    }
    return fired;
}

int KernelState::holderSpin()
{
    // A program that holds the turn mostly calls again within microseconds; one that took
    // longer than the spin time after its last answer is busy drawing or working, and the
    // kernel sleeps until it calls (and learns again whether it was quick).
    if (m_spinWaitUs == 0 || m_scheduler->hold() != Scheduler::Hold::Running)
        return 0;
    const ThreadRecord* t = thread(m_scheduler->running());
    return t != nullptr && t->requests.worthSpinning() ? m_spinGate->spinUs(std::chrono::steady_clock::now()) : 0;
}

// Gives the sleep in wall milliseconds, at most 250. With m_now at 1000, waitUntil at 1600 and an
// event due at 1100, the target is 1100 and the distance is 100, converted by the pace if it
// follows the wall. Without that event the distance is 600, which at normal speed is cut to 250.
int KernelState::pollTimeout(bool mayWaitForTime, UnitMs waitUntil) const
{
    if (m_scheduler->turnHeld())
        return 250;  // a client is working: wake now and then for the watchdog and deadlines
    if (!mayWaitForTime)
        return 0;
    UnitMs target = waitUntil;
    if (auto next = m_due.nextDue(); next && *next < target)
        target = *next;
    if (target <= m_now)
        return 0;
    if (m_pace.pace().mode == ClockPace::Mode::Hold)
        return 250;  // nothing comes due while the clock stands: only the outside can wake us
    const std::int64_t wait = m_pace.followsWall() ? m_pace.wallMsFor(target - m_now) : static_cast<std::int64_t>(target - m_now);
    return static_cast<int>(wait > 250 ? 250 : wait);
}

// The order matters: commands, module events and due events come before scheduling, so threads
// they make ready can get the turn in the same round.
bool KernelState::step(bool mayWaitForTime, UnitMs waitUntil)
{
    if (m_shutDown || !m_stalled.empty())
        return false;
    // Here no request handler holds a thread's or a process's record any more.
    m_processManager->freeEnded();
    runHostCommands();
    updateClock();
    collectModuleEvents();
    bool progressed = fireDue();
    if (!m_scheduler->turnHeld() && m_scheduler->scheduleNext())
        progressed = true;
    if (m_scheduler->turnHeld()) {
        // The holder's next request arrives inside this poll and is handled there, so the turn may
        // have changed hands when it returns. The checks below must look at the scheduler afresh.
        m_loop.poll(pollTimeout(mayWaitForTime, waitUntil), holderSpin());
        // Reports how the spin went, so the gate can adjust the time it allows next.
        m_spinGate->spun(m_loop.lastSpin());
        m_scheduler->checkWatchdog();
        m_scheduler->checkTimeSlice();
        checkTurnLimit();
        m_processManager->checkDeadlines();
        m_hangWatch->check();
        // A held turn means the unit is not idle, even if this poll brought nothing.
        return true;
    }
    // Nothing holds the turn: take in whatever the outside has for us without waiting.
    if (m_loop.poll(pollTimeout(mayWaitForTime, waitUntil)))
        progressed = true;
    m_processManager->checkDeadlines();
    m_hangWatch->check();
    // The poll and the deadline checks may have made a thread ready without counting as progress,
    // so the scheduler is asked again before the unit is called idle.
    return progressed || m_scheduler->turnHeld() || m_scheduler->anyReady();
}

bool KernelState::runWithoutTime(const std::function<bool()>& pred)
{
    for (;;) {
        if (pred())
            return true;
        if (m_shutDown || !step(false, m_now))
            return pred();
    }
}

void KernelState::runUntilIdle()
{
    while (step(false, m_now)) {
    }
}

void KernelState::advance(std::uint32_t ms)
{
    if (!m_stalled.empty())
        return;
    UnitMs target = m_now + ms;
    if (m_pace.followsWall()) {
        // The wall clock moves m_now inside step(), so this waits in real time; work due at the
        // target itself is finished by the run below.
        while (!m_shutDown && m_now < target)
            step(true, target);
        runUntilIdle();
        return;
    }
    // Jumps from event to event, so each callback sees its own due time. From 1000 with ms at 500
    // and events due at 1200 and 1600, the clock stops at 1200, then the loop ends, it is set to
    // 1500, and the later event stays queued.
    for (;;) {
        runUntilIdle();
        auto next = m_due.nextDue();
        if (m_shutDown || !m_stalled.empty() || !next || *next > target)
            break;
        if (*next > m_now)
            m_now = *next;
    }
    // After a stall the clock stays where the run stopped.
    if (m_now < target && m_stalled.empty())
        m_now = target;
    runUntilIdle();
}

bool KernelState::runUntil(const std::function<bool()>& pred, std::uint32_t limitMs)
{
    UnitMs limit = m_now + limitMs;
    for (;;) {
        if (pred())
            return true;
        if (m_shutDown || !m_stalled.empty())
            return false;
        // Sleeping is allowed only when the pace follows the wall. After any progress the
        // condition is tested again before time moves further.
        if (step(m_pace.followsWall(), limit))
            continue;
        if (pred())
            return true;
        if (m_pace.followsWall()) {
            if (m_now >= limit)
                return false;
            continue;
        }
        auto next = m_due.nextDue();
        // Unlike advance(), this leaves the clock at the last event. From 1000 with a limit of 500
        // and the next event due at 1600, it returns with m_now still 1000.
        if (!next || *next > limit)
            return pred();
        if (*next > m_now)
            m_now = *next;
    }
}

void KernelState::runRealTime(const std::atomic<bool>& stop)
{
    // The flag is read once a round and no poll sleeps longer than 250 ms, so a stop is noticed
    // soon even without requestStop() waking the loop.
    while (!stop.load() && !m_shutDown) {
        if (m_pace.pace().mode != ClockPace::Mode::Jump) {
            step(true, m_now + 250);
            continue;
        }
        // As fast as possible: as on the virtual clock, unit time jumps once nothing is ready.
        if (step(false, m_now))
            continue;
        if (const auto next = m_due.nextDue(); next && *next > m_now)
            m_now = *next;
        else
            step(true, m_now + 250);  // nothing is due at all: wait for the outside
    }
}

}  // namespace unitkernel
