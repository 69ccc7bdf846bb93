// The unit kernel: one event loop that owns every shared state of a unit (processes, threads,
// windows, message queues, timers, the clock, kernel objects and handles). Each program of the
// unit is a separate Linux process connected over a Unix socket; exactly one client thread runs
// at a time, chosen by CE priority and then first come, first served.
//
// A host (the `unit` command, tests) owns one Kernel and drives it from one thread:
//
//   unitkernel::KernelConfig config;          // clock, runtime folder, unit root, sinks
//   unitkernel::Kernel kernel(config);
//   ProcessId p = kernel.startHostProcess("/path/to/Homedeck", "Homedeck.exe", "");
//   kernel.runUntilIdle();                    // until no thread is ready and nothing is due
//   kernel.advance(1000);                     // virtual clock: one second of unit time
//   kernel.send("unit", kernel.findWindow("HX_Wardkeep"), 0x0010, 0, 0);
//   kernel.shutdown();                        // kills every process, removes the runtime folder
//
// On the real clock the host calls runRealTime() on one thread and hands work to it from any
// other thread with execute().
#pragma once

#include "kernel/KernelConfig.h"
#include "kernel/KernelModule.h"
#include "kernel/KernelTypes.h"
#include "kernel/RequestContext.h"
#include "kernel/ScreenTypes.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;
class ScreenModule;

// Maps a unit path given to CreateProcess to the host program that runs it.
struct ResolvedProgram {
    std::filesystem::path hostExecutable;
    std::vector<std::string> hostArguments;  // passed before nothing else: argv[1..]
    std::string exeName;                     // e.g. "Wardkeep.exe"
    std::string modulePath;                  // GetModuleFileName; the unit path when empty
    std::map<std::string, std::string> environment;
};
// Returns the program, or a Windows error code (ERROR_FILE_NOT_FOUND when there is none).
using ProgramResolver = std::function<std::optional<ResolvedProgram>(const std::string& unitPath, std::uint32_t& error)>;

class Kernel {
public:
    explicit Kernel(KernelConfig config);
    ~Kernel();
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // ---- set-up ----
    void addModule(std::shared_ptr<KernelModule> module);
    // Without a resolver, CreateProcess takes the path as a host executable and shows its
    // file name as the exe name.
    void setProgramResolver(ProgramResolver resolver);
    const std::filesystem::path& socketPath() const;
    const KernelConfig& config() const;

    // ---- processes ----
    // Starts a host program as a unit process and returns once it has connected (or ended).
    // 0 when it could not be started (the reason is in the debug log).
    ProcessId startHostProcess(const std::filesystem::path& hostExecutable, const std::string& exeName,
                               const std::string& commandLine,
                               const std::map<std::string, std::string>& extraEnv = {},
                               const std::vector<std::string>& hostArguments = {});
    // Kills the process (SIGKILL) and returns once it has ended.
    bool killProcess(ProcessId process);
    std::vector<ProcessInfo> processes() const;
    std::optional<ProcessInfo> process(ProcessId process) const;
    // The threads whose message loop does not answer now: something has waited for them
    // (a posted, sent or input message, or a send they took) and they have taken no message for
    // KernelConfig::hungMs of wall time. Each change is also a debug-log line of "kernel"
    // ("Dmb.exe pid=4 is not answering (DMB_MAIN): no message taken for 5 s", "... answers
    // again"). Real clock only: always empty on the virtual clock.
    std::vector<HungThread> hungThreads();
    // The connections to the unit's socket now, and how many were closed without a Hello or
    // refused for want of a file descriptor (on the loop thread).
    ConnectionStats connectionStats() const;

    // ---- running ----
    // Runs until no thread is ready or running and nothing is due at now().
    void runUntilIdle();
    // Runs all events up to now()+ms. On the virtual clock unit time jumps between events; on
    // the real clock this waits for the time to pass.
    void advance(std::uint32_t ms);
    // Runs (advancing unit time as needed) until pred() holds or `limitMs` of unit time have
    // passed; true when pred() held.
    bool runUntil(const std::function<bool()>& pred, std::uint32_t limitMs);
    // The real-clock loop; returns when stop is set (requestStop() wakes it).
    void runRealTime(const std::atomic<bool>& stop);
    // Thread-safe: runs fn on the kernel's loop thread at its next scheduling point.
    void execute(std::function<void(Kernel&)> fn);
    void requestStop();
    // ---- pace of unit time (on the loop thread) ----
    // From now on unit time moves as `pace` says, going on from now(): pausing, running ten
    // times as fast or as fast as possible, and back. While the pace is Jump or Hold, advance()
    // and runUntil() let unit time jump as on the virtual clock, and the pace stays as it is.
    void setPace(ClockPace pace);
    ClockPace pace() const;
    // Lets unit time jump to the next due event and runs what is ready then (the pace is left
    // as it is). Returns false, moving nothing, when no event is due at all.
    bool stepToNextEvent();
    // A unit started on the virtual clock goes on on the real one (the console continuing live
    // from a replayed instant): from now() on unit time follows the wall clock at rate 1, and
    // the watchdog of programs that do not answer (hungThreads) watches, counting silence from
    // this call. Folder changes are still looked for at every step, and the programs keep the
    // spin wait they were started with. On a unit already on the real clock only the pace is set.
    void goOnRealClock();

    // ---- injections from the host (sender "unit", "car", ...) ----
    // target 0xFFFF is HWND_BROADCAST. Posting/sending to a missing window returns false / 0.
    bool post(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
              std::int64_t lParam);
    bool post(const std::string& senderExe, const std::string& title, std::uint32_t message, std::uint64_t wParam,
              std::int64_t lParam);
    // Waiting send: runs the unit until the receiver(s) answered (at most limitMs of unit time).
    // A receiver that the watchdog lists as not answering (hungThreads) is given up at once,
    // with result 0 and a debug-log line; a broadcast goes on with the next window.
    std::int64_t send(const std::string& senderExe, WindowHandle target, std::uint32_t message,
                      std::uint64_t wParam, std::int64_t lParam, std::uint32_t limitMs = 60000);
    bool sendNotify(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                    std::int64_t lParam);
    std::int64_t copyData(const std::string& senderExe, WindowHandle target, std::uint64_t dwData,
                          const std::vector<std::uint8_t>& bytes, std::uint32_t limitMs = 60000);
    // Asynchronous forms for use inside execute() on the real clock.
    void sendAsync(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                   std::int64_t lParam, std::function<void(std::int64_t)> done);
    void copyDataAsync(const std::string& senderExe, WindowHandle target, std::uint64_t dwData,
                       const std::vector<std::uint8_t>& bytes, std::function<void(std::int64_t)> done);

    // ---- touch screen and keys (like the injections above: on the loop thread) ----
    // A touch at screen coordinates, as the touch driver reports it: to the window that has
    // captured the mouse, otherwise to the deepest shown window under the point, posted as
    // WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP in client coordinates. A disabled window, or
    // one under a disabled ancestor, gets nothing. Traced "input down X Y -> \"TITLE\"" or
    // "input down X Y dropped".
    void touch(TouchKind kind, int x, int y);
    // A key to the focus window of the foreground window's thread: WM_KEYDOWN / WM_KEYUP with
    // the virtual-key code. Traced "input keydown VK -> ..." / "input keyup VK ...".
    void key(bool down, std::uint32_t virtualKey);

    // ---- the screen (safe from any thread) ----
    int screenWidth() const;
    int screenHeight() const;
    // Grows whenever the screen's pixels may have changed (it may grow without a visible
    // change, never the other way round). Cheap: meant to be polled.
    std::uint64_t screenSerial() const;
    // Copies the screen (width * height words 0x00RRGGBB, top row first) into `pixels` and
    // returns true when the serial differs from `knownSerial`; `serial` gets the serial of the
    // copy. False, leaving both alone, when nothing changed.
    bool copyScreen(std::uint64_t knownSerial, std::vector<std::uint32_t>& pixels, std::uint64_t& serial) const;
    // 0x00RRGGBB; 0 outside the screen.
    std::uint32_t screenPixel(int x, int y) const;
    // The screen as a PNG file; empty when it could not be encoded.
    std::vector<std::uint8_t> screenshotPng() const;
    // Writes the PNG; false (with the reason in `error`) when it could not be written.
    bool writeScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;

    // ---- queries ----
    // Top-level window by title (compared without regard to case), first in z-order; 0 if none.
    WindowHandle findWindow(const std::string& title) const;
    std::optional<WindowInfo> window(WindowHandle hwnd) const;
    // Top-level windows, front to back.
    std::vector<WindowHandle> zOrder() const;
    std::vector<WindowHandle> children(WindowHandle parent) const;
    WindowHandle foregroundWindow() const;
    UnitMs now() const;
    LocalTime localTime() const;
    void setLocalTime(const LocalTime& time);
    // The registered name of a message id, or "".
    std::string registeredMessageName(std::uint32_t id) const;
    // RegisterWindowMessage in the name of the host: the id every program gets for `name`
    // (0 when the table is full).
    std::uint32_t registerMessage(const std::string& name);
    // The number of a standard message by its WM_ name (compared without regard to case).
    static std::optional<std::uint32_t> standardMessage(const std::string& name);

    // ---- trace ----
    // Index of the next trace line; traceSince(mark) returns the lines written after it.
    std::size_t traceMark() const;
    std::vector<std::string> traceSince(std::size_t mark) const;
    // Adds a line to the trace (other areas: device calls, input events).
    void trace(const std::string& event);
    // Adds a line to the debug log in the name of `exe`.
    void log(const std::string& exe, const std::string& text);

    // Kills everything and removes the runtime folder. Also done by the destructor.
    void shutdown();
    // Why the unit stopped running: on the virtual clock, a thread that kept the turn past
    // KernelConfig::turnLimitMs of wall time, named with its last call; "" while it runs.
    // Once set, the run calls return at once; the host ends the run with this as its error.
    std::string stalled() const;
    // Stops the run as a stall does, with `reason` as stalled() (the host's own limits: a
    // scenario that ran past its unit or wall time). Nothing once the run has stopped. On the
    // loop thread (from another thread: through execute()).
    void stopRun(const std::string& reason);
    // The program that holds the turn now, with its last call
    // ("Spin.exe pid=3 (no call since it started)"); "" when no program thread holds it.
    std::string turnHolder() const;

    // ---- for modules ----
    template <class Request>
    void handle(std::function<void(RequestContext&, const Request&)> handler)
    {
        addHandler(static_cast<std::uint16_t>(Request::kOp),
                   [handler = std::move(handler)](RequestContext& ctx, const void* request) {
                       handler(ctx, *static_cast<const Request*>(request));
                   });
    }
    // Answers a call that a module blocked with RequestContext::block().
    template <class Reply>
    void complete(const BlockedCall& call, const Reply& r)
    {
        completeFrame(call, protocol::encodeFrame(r));
    }
    void completeFrame(const BlockedCall& call, std::vector<std::uint8_t> frame);
    // Watches a host file descriptor in the event loop (EPOLLIN etc.).
    void watchFd(int fd, std::uint32_t events, std::function<void(std::uint32_t)> callback);
    void unwatchFd(int fd);
    // Runs fn when unit time reaches `at` (in order of time, then of scheduling).
    std::uint64_t scheduleAt(UnitMs at, std::function<void()> fn);
    void cancelScheduled(std::uint64_t id);
    // Waitable kernel objects of a module (e.g. change notifications): created unsignalled;
    // the handle is put in the process's handle table.
    std::uint64_t createWaitable(ProcessId process, const std::string& kind, ObjectId& object);
    void setSignalled(ObjectId object, bool signalled);
    // The object behind a handle of the process if it was made by createWaitable with `kind`.
    std::optional<ObjectId> waitableOfHandle(ProcessId process, std::uint64_t handle, const std::string& kind) const;
    // Called when a module's slot message (WM_PAINT) becomes available for a thread.
    void wakeForMessages(ThreadId thread);
    // The host program's pid of a unit process (0 if unknown).
    int hostPid(ProcessId process) const;
    // How long the kernel and the programs look for an awaited answer before they sleep, in
    // µs: what was made of KernelConfig::spinWaitUs (0 on the virtual clock).
    int spinWaitUs() const;

    KernelState& state() { return *m_state; }

private:
    void addHandler(std::uint16_t op, std::function<void(RequestContext&, const void*)> handler);

    std::unique_ptr<KernelState> m_state;
    std::shared_ptr<ScreenModule> m_screen;
};

}  // namespace unitkernel
