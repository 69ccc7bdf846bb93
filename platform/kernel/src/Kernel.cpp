/*
 * The host's and the modules' way into the unit: many methods pass straight on to KernelState or
 * one of its parts. Those that wait, such as starting or killing a process and the synchronous
 * sends, run the unit from inside the call until a condition holds. Both kinds of send build the
 * same chain of steps through the router; the asynchronous ones just start it and leave the result
 * to a callback. Modules also get descriptors, timed callbacks and waitable objects here, and
 * finish calls that a program is blocked in.
 */
#include "kernel/Kernel.h"

#include "HangWatch.h"
#include "KernelState.h"
#include "MessageRouter.h"
#include "MessageTrace.h"
#include "ObjectTable.h"
#include "ProcessManager.h"
#include "Scheduler.h"
#include "WindowManager.h"
#include "WindowTable.h"
#include "screen/ScreenModule.h"

#include <ce/winuser.h>

#include <protocol/PointerMessages.h>

#include <algorithm>
#include <cctype>

namespace unitkernel {

namespace {

// Runs the unit until the host's chain is done or `limitMs` of unit time have passed. A step
// for a program that the watchdog lists as not answering is given up at once, so a host send
// (the console, `unit ctl`, the car) never waits out its limit on a hung program.
std::int64_t waitForHostChain(KernelState& k, SendChain chain, std::uint32_t limitMs)
{
    // Shared with onDone, since the chain may finish after this function has reached its deadline
    // and returned; a plain local would then be written to after its life ended.
    auto result = std::make_shared<std::optional<std::int64_t>>();
    chain.onDone = [result](std::int64_t r) { *result = r; };
    MessageRouter& router = k.router();
    const std::uint64_t id = router.runHostChain(std::move(chain));
    // One deadline covers the whole chain, however many steps are given up. With a limit of 1000
    // ms and 300 ms used up before a step is dropped, the next runUntil gets 700 ms.
    const UnitMs deadline = k.now() + limitMs;
    while (!result->has_value() && !k.isShutDown() && k.now() < deadline) {
        k.runUntil([&] { return result->has_value() || router.waitsOnHung(id); },
                   static_cast<std::uint32_t>(deadline - k.now()));
        // Either the result is there, or the run ended with no hung program in the way. In both
        // cases no step is left to give up.
        if (result->has_value() || !router.waitsOnHung(id))
            break;
        // Drops the step held up by the hung program, not the chain: the loop goes on so that
        // later steps can still be answered within the deadline.
        router.giveUpHung(id);
    }
    // No result by the deadline or at shutdown gives 0, which the caller cannot tell from a
    // program that answered 0.
    return result->value_or(0);
}

// The step of a host send (a message, or a WM_COPYDATA record) to every window it reaches.
ChainStep messageStep(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    ChainStep model;
    model.message = message;
    model.wParam = wParam;
    model.lParam = lParam;
    return model;
}

ChainStep copyDataStep(std::uint64_t dwData, const std::vector<std::uint8_t>& bytes)
{
    ChainStep model;
    model.message = WM_COPYDATA;
    model.marshalled = true;
    model.dwData = dwData;
    // Copies the bytes, so the caller's vector need not outlive an asynchronous send.
    model.data = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    return model;
}

// A payload no program could take is refused at once, before anything is queued or any unit
// time passes: the receiver's runtime refuses a delivery beyond the protocol's bound.
bool copyDataFits(KernelState& k, const std::string& senderExe, WindowHandle target,
                  const std::vector<std::uint8_t>& bytes)
{
    // A payload of exactly the bound still passes. Both copyData and copyDataAsync ask this before
    // they build a chain.
    if (bytes.size() <= protocol::kMaxCopyData)
        return true;
    const std::string to = target == WindowTable::kBroadcast ? std::string("broadcast") : k.windows().label(target);
    k.trace("refused copydata " + senderExe + " -> " + to + " len=" + std::to_string(bytes.size()) +
            ": a WM_COPYDATA payload is at most " + std::to_string(protocol::kMaxCopyData) + " bytes");
    return false;
}

// The model step is a pattern: stepsFor makes the steps from it for the windows that the target
// stands for.
SendChain hostChain(KernelState& k, const std::string& senderExe, WindowHandle target, const ChainStep& model)
{
    SendChain chain;
    chain.senderExe = senderExe;
    chain.steps = k.router().stepsFor(target, model);
    return chain;
}

}  // namespace

// The state is built before the body runs, which addModule relies on when it puts the screen into
// the state's module list.
Kernel::Kernel(KernelConfig config) : m_state(std::make_unique<KernelState>(*this, std::move(config)))
{
    // The screen is part of every unit: programs draw on it and the host reads it.
    m_screen = std::make_shared<ScreenModule>(*this);
    addModule(m_screen);
}

// Shuts down while the members still exist; they are destroyed only after this body.
Kernel::~Kernel() { m_state->shutdown(); }

void Kernel::addModule(std::shared_ptr<KernelModule> module)
{
    // The list shares ownership of the module and already holds it when attach runs.
    m_state->modules().push_back(module);
    module->attach(*this);
}

void Kernel::setProgramResolver(ProgramResolver resolver) { m_state->resolver() = std::move(resolver); }

const std::filesystem::path& Kernel::socketPath() const { return m_state->socketPath(); }

const KernelConfig& Kernel::config() const { return m_state->config(); }

// ---- processes ----

ProcessId Kernel::startHostProcess(const std::filesystem::path& hostExecutable, const std::string& exeName,
                                   const std::string& commandLine, const std::map<std::string, std::string>& extraEnv,
                                   const std::vector<std::string>& hostArguments)
{
    KernelState& k = *m_state;
    // Lets the thread that has the turn give it up first, because holdForStart below keeps the
    // turn for the new process.
    k.runWithoutTime([&k] { return !k.scheduler().turnHeld(); });
    ResolvedProgram program;
    program.hostExecutable = hostExecutable;
    program.hostArguments = hostArguments;
    program.exeName = exeName;
    program.environment = extraEnv;
    std::uint32_t error = 0;
    ProcessId id = k.processManager().launch(program, commandLine, 0, error);
    // A failed launch is reported as id 0 alone; the error code is not passed on.
    if (id == 0)
        return 0;
    bool started = false;
    // Set before the unit runs again, so that the start cannot go by unnoticed.
    k.process(id)->onStarted = [&started](ProcessId) { started = true; };
    k.scheduler().holdForStart(0, id);
    k.runWithoutTime([&started] { return started; });
    // Looked up again, since the process may have ended and lost its record during the run. The
    // callback refers to the local started, so it must be removed before this function returns.
    if (ProcessRecord* p = k.process(id))
        p->onStarted = nullptr;
    return id;
}

bool Kernel::killProcess(ProcessId process)
{
    KernelState& k = *m_state;
    ProcessRecord* p = k.process(process);
    if (p == nullptr || p->state == ProcessState::Ended)
        return false;
    k.processManager().crash(*p);
    // The crash is finished by running the unit. The record is fetched anew at each test because
    // it may be removed meanwhile, which would leave p dangling; a missing record counts as ended.
    k.runWithoutTime([&k, process] {
        ProcessRecord* pr = k.process(process);
        return pr == nullptr || pr->state == ProcessState::Ended;
    });
    return true;
}

std::vector<ProcessInfo> Kernel::processes() const
{
    // Ended processes are kept apart as plain infos, so they are joined with the live ones here
    // and the whole is sorted by id.
    std::vector<ProcessInfo> out(m_state->endedProcesses().begin(), m_state->endedProcesses().end());
    for (const auto& [id, p] : m_state->processes())
        out.push_back(p->info());
    std::sort(out.begin(), out.end(), [](const ProcessInfo& a, const ProcessInfo& b) { return a.processId < b.processId; });
    return out;
}

std::optional<ProcessInfo> Kernel::process(ProcessId process) const
{
    // A live record comes first; the ended ones are searched only when there is none. An id found
    // in neither gives nothing.
    if (const ProcessRecord* p = m_state->process(process))
        return p->info();
    for (const ProcessInfo& ended : m_state->endedProcesses()) {
        if (ended.processId == process)
            return ended;
    }
    return std::nullopt;
}

std::vector<HungThread> Kernel::hungThreads() { return m_state->hangWatch().hungThreads(); }

ConnectionStats Kernel::connectionStats() const { return m_state->connectionStats(); }

int Kernel::hostPid(ProcessId process) const
{
    const ProcessRecord* p = m_state->process(process);
    // 0 means there is no record for the process, so it must not be used as a host pid.
    return p ? p->hostPid : 0;
}

std::string Kernel::stalled() const { return m_state->stalled(); }
void Kernel::stopRun(const std::string& reason) { m_state->stopRun(reason); }
std::string Kernel::turnHolder() const { return m_state->turnHolder(); }

int Kernel::spinWaitUs() const { return m_state->spinWaitUs(); }

// ---- running ----

void Kernel::runUntilIdle() { m_state->runUntilIdle(); }

void Kernel::advance(std::uint32_t ms) { m_state->advance(ms); }

bool Kernel::runUntil(const std::function<bool()>& pred, std::uint32_t limitMs)
{
    return m_state->runUntil(pred, limitMs);
}

void Kernel::runRealTime(const std::atomic<bool>& stop) { m_state->runRealTime(stop); }

void Kernel::setPace(ClockPace pace) { m_state->setPace(pace); }

ClockPace Kernel::pace() const { return m_state->pace(); }

bool Kernel::stepToNextEvent() { return m_state->stepToNextEvent(); }

void Kernel::goOnRealClock() { m_state->goOnRealClock(); }

void Kernel::execute(std::function<void(Kernel&)> fn) { m_state->execute(std::move(fn)); }

void Kernel::requestStop() { m_state->requestStop(); }

// ---- injections ----

bool Kernel::post(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                  std::int64_t lParam)
{
    // The router answers with an error code where 0 is success; here only success or failure is
    // left.
    return m_state->router().post(senderExe, target, message, wParam, lParam) == 0;
}

bool Kernel::post(const std::string& senderExe, const std::string& title, std::uint32_t message, std::uint64_t wParam,
                  std::int64_t lParam)
{
    WindowHandle h = findWindow(title);
    // findWindow gives 0 for an unknown title, and the post is then refused without asking the
    // router.
    return h != 0 && post(senderExe, h, message, wParam, lParam);
}

void Kernel::sendAsync(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                       std::int64_t lParam, std::function<void(std::int64_t)> done)
{
    // This call does not run the unit to wait for the answer. Whatever done refers to must stay
    // alive until the chain ends.
    SendChain chain = hostChain(*m_state, senderExe, target, messageStep(message, wParam, lParam));
    chain.onDone = std::move(done);
    m_state->router().runHostChain(std::move(chain));
}

void Kernel::copyDataAsync(const std::string& senderExe, WindowHandle target, std::uint64_t dwData,
                           const std::vector<std::uint8_t>& bytes, std::function<void(std::int64_t)> done)
{
    if (!copyDataFits(*m_state, senderExe, target, bytes)) {
        // A refused payload calls done with 0 inside this very call, so the caller must be ready
        // for it before the call returns. The test is needed because calling an empty
        // std::function throws.
        if (done)
            done(0);
        return;
    }
    SendChain chain = hostChain(*m_state, senderExe, target, copyDataStep(dwData, bytes));
    chain.onDone = std::move(done);
    m_state->router().runHostChain(std::move(chain));
}

std::int64_t Kernel::send(const std::string& senderExe, WindowHandle target, std::uint32_t message,
                          std::uint64_t wParam, std::int64_t lParam, std::uint32_t limitMs)
{
    return waitForHostChain(*m_state, hostChain(*m_state, senderExe, target, messageStep(message, wParam, lParam)),
                            limitMs);
}

std::int64_t Kernel::copyData(const std::string& senderExe, WindowHandle target, std::uint64_t dwData,
                              const std::vector<std::uint8_t>& bytes, std::uint32_t limitMs)
{
    // Refused before the unit runs, so no unit time passes; the 0 looks the same as an unanswered
    // send.
    if (!copyDataFits(*m_state, senderExe, target, bytes))
        return 0;
    return waitForHostChain(*m_state, hostChain(*m_state, senderExe, target, copyDataStep(dwData, bytes)), limitMs);
}

bool Kernel::sendNotify(const std::string& senderExe, WindowHandle target, std::uint32_t message,
                        std::uint64_t wParam, std::int64_t lParam)
{
    // A pointer in the parameters is good only while the sender waits for the answer, and a
    // notification does not wait. Such a message is refused with a trace entry, and no chain is
    // made.
    if (protocol::carriesPointer(message, wParam)) {
        MessageTrace(*m_state).refused("notify", senderExe, target, message, wParam, lParam, MessageTrace::kSyncOnly);
        return false;
    }
    ChainStep model;
    model.message = message;
    model.wParam = wParam;
    model.lParam = lParam;
    // The difference from messageStep: the chain does not wait for an answer to this step.
    model.wait = false;
    SendChain chain;
    chain.senderExe = senderExe;
    chain.steps = m_state->router().stepsFor(target, model);
    // Read before the move below takes the steps away. True means that at least one window was
    // addressed, not that a program has handled the message.
    bool any = !chain.steps.empty();
    m_state->router().runHostChain(std::move(chain));
    return any;
}

// ---- queries ----

WindowHandle Kernel::findWindow(const std::string& title) const { return m_state->windows().find(nullptr, &title); }

std::optional<WindowInfo> Kernel::window(WindowHandle hwnd) const
{
    const WindowRecord* w = m_state->windows().get(hwnd);
    if (w == nullptr)
        return std::nullopt;
    WindowInfo info;
    info.handle = w->handle;
    info.title = w->title;
    info.className = w->className;
    // The flags are read from the style bits. The enabled one is inverted, as the style records
    // only that a window is disabled.
    info.visible = (w->style & WS_VISIBLE) != 0;
    info.enabled = (w->style & WS_DISABLED) == 0;
    info.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    info.rect = w->rect;
    info.parent = w->parent;
    info.processId = w->process;
    info.threadId = w->thread;
    // The process record may be gone while the window still has one; ownerExe then keeps its
    // default.
    if (const ProcessRecord* p = m_state->process(w->process))
        info.ownerExe = p->exe;
    info.style = w->style;
    info.exStyle = w->exStyle;
    return info;
}

std::vector<WindowHandle> Kernel::zOrder() const
{
    std::vector<WindowHandle> out;
    for (WindowHandle h : m_state->windows().topLevel()) {
        // A window in the middle of its destruction is still in the top-level list but is not
        // shown to the host.
        if (!m_state->windows().get(h)->destroying)
            out.push_back(h);
    }
    return out;
}

std::vector<WindowHandle> Kernel::children(WindowHandle parent) const
{
    const WindowRecord* w = m_state->windows().get(parent);
    // Returns a copy, so the caller may keep it while the unit runs on and windows come and go. An
    // unknown parent gives an empty list.
    return w ? w->children : std::vector<WindowHandle>{};
}

WindowHandle Kernel::foregroundWindow() const { return m_state->windowManager().foreground(); }

UnitMs Kernel::now() const { return m_state->now(); }

LocalTime Kernel::localTime() const { return m_state->localTime(); }

void Kernel::setLocalTime(const LocalTime& time) { m_state->setLocalTime(time); }

std::string Kernel::registeredMessageName(std::uint32_t id) const { return m_state->names().registeredName(id); }

std::uint32_t Kernel::registerMessage(const std::string& name) { return m_state->names().registerName(name); }

std::optional<std::uint32_t> Kernel::standardMessage(const std::string& name)
{
    // Ignores case but wants the full length. "WM_PAIN" against "WM_PAINT" matches up to i = 7,
    // where the standard name still has its T, so the final test says no.
    const auto same = [](const char* a, const std::string& b) {
        std::size_t i = 0;
        for (; a[i] != '\0' && i < b.size(); ++i) {
            // The casts are needed because tolower is undefined for negative char values.
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return a[i] == '\0' && i == b.size();
    };
    // The standard messages all lie below WM_USER.
    for (std::uint32_t id = 0; id < 0x400; ++id) {
        // Ids without a known name give null and are passed over. If two ids share a name, the
        // lower one is returned.
        if (const char* standard = MessageNames::standardName(id); standard != nullptr && same(standard, name))
            return id;
    }
    return std::nullopt;
}

// ---- trace ----

std::size_t Kernel::traceMark() const { return m_state->traceLog().mark(); }

std::vector<std::string> Kernel::traceSince(std::size_t mark) const { return m_state->traceLog().since(mark); }

void Kernel::trace(const std::string& event) { m_state->trace(event); }

void Kernel::log(const std::string& exe, const std::string& text) { m_state->log(exe, text); }

void Kernel::shutdown() { m_state->shutdown(); }

// ---- modules ----

void Kernel::addHandler(std::uint16_t op, std::function<void(RequestContext&, const void*)> handler)
{
    m_state->addHandler(op, std::move(handler));
}

void Kernel::completeFrame(const BlockedCall& call, std::vector<std::uint8_t> frame)
{
    ThreadRecord* t = m_state->thread(call.thread);
    // Drops an answer that comes too late: the thread may have ended, or stopped waiting for this
    // call. The serial tells two calls of one thread apart, so an answer for serial 7 does not
    // complete a later wait with serial 8.
    if (t == nullptr || t->blockSerial != call.serial || t->wait != WaitKind::Module || t->state != ThreadState::Blocked)
        return;
    m_state->scheduler().readyWithReply(*t, std::move(frame));
}

void Kernel::watchFd(int fd, std::uint32_t events, std::function<void(std::uint32_t)> callback)
{
    // The early argument is left at false, so these callbacks run after the early descriptors of
    // the same batch.
    m_state->loop().watch(fd, events, std::move(callback));
}

void Kernel::unwatchFd(int fd) { m_state->loop().unwatch(fd); }

// The time is absolute, not a delay from now. The returned id is what cancelScheduled takes.
std::uint64_t Kernel::scheduleAt(UnitMs at, std::function<void()> fn) { return m_state->due().schedule(at, std::move(fn)); }

void Kernel::cancelScheduled(std::uint64_t id) { m_state->due().cancel(id); }

std::uint64_t Kernel::createWaitable(ProcessId process, const std::string& kind, ObjectId& object)
{
    ProcessRecord* p = m_state->process(process);
    // For an unknown process the result is 0, no object is made and object is left as it was.
    if (p == nullptr)
        return 0;
    KernelObject& o = m_state->objects().create(ObjectKind::Module);
    o.moduleKind = kind;
    // A satisfied wait does not clear a manual-reset object; it stays signalled until setSignalled
    // is called with false.
    o.manualReset = true;
    object = o.id;
    return m_state->objects().addHandle(*p, o.id);
}

void Kernel::setSignalled(ObjectId object, bool signalled)
{
    KernelObject* o = m_state->objects().get(object);
    if (o == nullptr)
        return;
    o->signalled = signalled;
    // Only setting the signal can satisfy a wait, so clearing it needs no look at the waiting
    // threads.
    if (signalled)
        m_state->objects().signalChanged(*o);
}

std::optional<ObjectId> Kernel::waitableOfHandle(ProcessId process, std::uint64_t handle, const std::string& kind) const
{
    const ProcessRecord* p = m_state->process(process);
    if (p == nullptr)
        return std::nullopt;
    KernelObject* o = m_state->objects().resolveIn(*p, handle);
    // The handle must lead to a module object of the very kind asked for. Otherwise a program
    // could pass an ordinary object, or one of another module, where this one is expected.
    if (o == nullptr || o->kind != ObjectKind::Module || o->moduleKind != kind)
        return std::nullopt;
    return o->id;
}

void Kernel::wakeForMessages(ThreadId thread)
{
    // A thread that no longer has a record is passed over.
    if (ThreadRecord* t = m_state->thread(thread))
        m_state->scheduler().makeReady(*t);
}

}  // namespace unitkernel
