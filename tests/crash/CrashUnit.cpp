#include "CrashUnit.h"

#include "KernelState.h"
#include "ObjectTable.h"
#include "layout/UnitInit.h"
#include "skin/HomedeckSkin.h"

#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace crash {

namespace fs = std::filesystem;

const Program kHomedeck{"Homedeck.exe", "\\ResidentFlash\\Homedeck.exe", "HX_HOMEDECK", "HX_HOMEDECK"};
const Program kWardkeep{"Wardkeep.exe", "\\ResidentFlash\\Wardkeep.exe", "HX_Wardkeep", "HX_Wardkeep"};
const Program kDmb{"Dmb.exe", "\\ResidentFlash\\Apps\\Dmb.exe", "DMB_MAIN", "DMB_MAIN"};

fs::path CrashUnit::base_;

void CrashUnit::SetUpTestSuite()
{
    base_ = fs::temp_directory_path() / ("crash-tests-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    const sim::InitReport report = sim::UnitInit(sim::InitOptions{}, &sim::HomedeckSkin::writeAll).run(base_ / "root");
    ASSERT_TRUE(report.ok) << report.error;
}

void CrashUnit::TearDownTestSuite() { fs::remove_all(base_); }

void CrashUnit::TearDown()
{
    executor_.reset();
    session_.reset();
    copy_.reset();
}

void CrashUnit::Boot(unitkernel::ClockMode clock)
{
    std::string error;
    copy_ = sim::RootCopy::make(base_ / "root", error);
    ASSERT_TRUE(copy_) << error;
    sim::SessionOptions options;
    options.clock = clock;
    session_ = std::make_unique<sim::UnitSession>(sim::UnitRoot(copy_->root()), options);
    executor_ = std::make_unique<sim::LineExecutor>(*session_, std::nullopt);
    ASSERT_NE(session_->boot(error), 0u) << error;
    // Homedeck enables its home screen about 3.8 s after the boot.
    const bool up = Kernel().runUntil(
        [this] { return Kernel().findWindow(kHomedeck.title) != 0 && Kernel().findWindow(kWardkeep.title) != 0; },
        15000);
    ASSERT_TRUE(up) << "Homedeck and Wardkeep did not come up";
    Do("wait 4000");
}

sim::LineResult CrashUnit::Line(const std::string& text) { return executor_->executeLine(text); }

void CrashUnit::Do(const std::string& text)
{
    const sim::LineResult r = Line(text);
    ASSERT_EQ(r.status, sim::LineResult::Status::Ok) << text << ": " << r.message;
}

unitkernel::ProcessId CrashUnit::PidOf(const std::string& exe)
{
    for (const unitkernel::ProcessInfo& p : Kernel().processes()) {
        if (p.alive && p.exe == exe)
            return p.processId;
    }
    return 0;
}

std::size_t CrashUnit::AliveCount(const std::string& exe)
{
    std::size_t n = 0;
    for (const unitkernel::ProcessInfo& p : Kernel().processes())
        n += p.alive && p.exe == exe ? 1 : 0;
    return n;
}

std::vector<unitkernel::WindowHandle> CrashUnit::WindowsOf(unitkernel::ProcessId pid)
{
    std::vector<unitkernel::WindowHandle> out;
    std::vector<unitkernel::WindowHandle> todo = Kernel().zOrder();
    while (!todo.empty()) {
        const unitkernel::WindowHandle h = todo.back();
        todo.pop_back();
        const std::optional<unitkernel::WindowInfo> w = Kernel().window(h);
        if (w && w->processId == pid)
            out.push_back(h);
        for (unitkernel::WindowHandle child : Kernel().children(h))
            todo.push_back(child);
    }
    return out;
}

bool CrashUnit::Answers(const std::string& title)
{
    const unitkernel::WindowHandle h = Kernel().findWindow(title);
    if (h == 0)
        return false;
    const std::size_t mark = Kernel().traceMark();
    Kernel().send("unit", h, 0 /* WM_NULL */, 0, 0, 5000);
    return TracedSince(mark, "send unit -> \"" + title + "\"");
}

std::vector<std::string> CrashUnit::TraceSince(std::size_t mark) const { return session_->kernel().traceSince(mark); }

bool CrashUnit::TracedSince(std::size_t mark, const std::string& part) const
{
    for (const std::string& line : TraceSince(mark)) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

void CrashUnit::ExpectCleanedUp(unitkernel::ProcessId pid, const Program& program)
{
    const std::optional<unitkernel::ProcessInfo> info = Kernel().process(pid);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->alive) << program.exe;
    EXPECT_TRUE(WindowsOf(pid).empty()) << program.exe << " left windows behind";

    // The records of the process and its threads are freed once it has been reaped, at the
    // kernel's next step after the host's notice of its end: on a busy machine that notice may
    // come after the unit went idle, so wait for it (a liveness limit, not a speed).
    unitkernel::KernelState& k = Kernel().state();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (k.process(pid) != nullptr && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Kernel().runUntil([&] { return k.process(pid) == nullptr; }, 10);
    }
    EXPECT_EQ(k.process(pid), nullptr) << program.exe << "'s record outlived it";
    for (const auto& [id, t] : k.threads())
        EXPECT_NE(t->process->id, pid) << "thread " << id << " of the dead " << program.exe << " is still recorded";
    // A thread without a record is a dead one: none may still send or own a mutex.
    for (const auto& [id, chain] : k.chains())
        EXPECT_TRUE(chain.sender == 0 || k.thread(chain.sender)) << "a send of a dead thread is still going";
    if (const unitkernel::KernelObject* mutex = k.objects().findNamed(program.mutex)) {
        EXPECT_TRUE(mutex->owner == 0 || k.thread(mutex->owner)) << program.mutex << " is still owned by the dead program";
    }

    // Every object is held by somebody: a handle of a process, or a living process or thread
    // that keeps its own object; and each handle count is the number of handles to it.
    std::map<unitkernel::ObjectId, int> handles;
    for (const auto& [id, proc] : k.processes()) {
        for (const auto& [handle, object] : proc->handles)
            ++handles[object];
    }
    for (const auto& [id, object] : k.objects().all()) {
        EXPECT_EQ(object->handleCount, handles[id]) << "object " << id << " \"" << object->name << "\"";
        EXPECT_TRUE(object->handleCount > 0 || object->internalRefs > 0 || !object->waiters.empty())
            << "object " << id << " \"" << object->name << "\" is held by nobody";
    }
}

}  // namespace crash
