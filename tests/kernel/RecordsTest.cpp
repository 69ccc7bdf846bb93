// The kernel lets go of what an ended program held: its process and thread records, objects,
// windows and descriptors, whichever way it ended; handles other programs hold to it still
// answer until they are closed.
#include "KernelFixture.h"

// The kernel's own tables (not part of its public interface).
#include "KernelState.h"
#include "ObjectTable.h"
#include "ProcessRecord.h"

#include <filesystem>

namespace {

struct Tables {
    std::size_t processes = 0;
    std::size_t threads = 0;
    std::size_t objects = 0;
    std::size_t chains = 0;
    std::size_t windows = 0;
    std::size_t hostFds = 0;
    bool operator==(const Tables&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tables& t)
{
    return os << "processes " << t.processes << ", threads " << t.threads << ", objects " << t.objects << ", chains "
              << t.chains << ", windows " << t.windows << ", host descriptors " << t.hostFds;
}

std::size_t openFds()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

}  // namespace

class Records : public KernelFixture {
protected:
    Tables tables()
    {
        unitkernel::KernelState& k = kernel->state();
        return Tables{k.processes().size(), k.threads().size(), k.objects().all().size(), k.chains().size(),
                      kernel->zOrder().size(), openFds()};
    }
};

TEST_F(Records, RestartsLeaveTheKernelsTablesWhereTheyWere)
{
    // A program that stays, and one restart of each kind first, so that whatever the kernel
    // sets up once (pipes, the ended-process history's first entries) is already there.
    run("Keeper.exe", "receiver Keeper");
    const struct {
        const char* line;
        bool kill;  // killed from the host while it runs, instead of ending by itself
    } ways[] = {
        {"exitcode return 3", false},        // returns from its entry point
        {"exitcode exitprocess 4", false},   // ExitProcess
        {"threads", false},                  // ends after two more threads ended
        {"threadwindows", false},            // a thread's window and abandoned mutex
        {"receiver Victim mutex=VICTIM", true},  // SIGKILL with a window and a mutex
        {"spawner Child", false},            // starts, waits for and terminates children
    };
    const auto restartAll = [&] {
        for (const auto& way : ways) {
            const unitkernel::ProcessId pid = run("Restart.exe", way.line);
            kernel->advance(300);
            if (way.kill)
                kernel->killProcess(pid);
            kernel->runUntilIdle();
            ASSERT_FALSE(kernel->process(pid)->alive) << way.line;
        }
    };
    restartAll();
    const Tables before = tables();
    EXPECT_EQ(before.processes, 1u) << "only the keeper's record is left";
    for (int round = 0; round < 10; ++round)
        restartAll();
    EXPECT_EQ(tables(), before);
    EXPECT_LE(kernel->state().endedProcesses().size(), unitkernel::KernelState::kEndedHistory);
    EXPECT_NE(kernel->findWindow("Keeper"), 0u) << "the keeper is still there";
}

TEST_F(Records, TheHostStillSeesHowARecentProgramEnded)
{
    const unitkernel::ProcessId pid = run("Exit.exe", "exitcode return 5");
    EXPECT_EQ(kernel->state().process(pid), nullptr);
    const auto info = kernel->process(pid);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->alive);
    EXPECT_EQ(info->exitCode, 5u);
    EXPECT_EQ(info->exe, "Exit.exe");
    bool listed = false;
    for (const unitkernel::ProcessInfo& p : kernel->processes())
        listed = listed || (p.processId == pid && !p.alive);
    EXPECT_TRUE(listed);
}

TEST_F(Records, AHandleToAnEndedProcessAnswersUntilItIsClosed)
{
    const unitkernel::ProcessId parent = run("Parent.exe", "outlive");
    kernel->advance(250);
    // The child has ended and its records are gone, but the parent's handles keep its objects.
    unitkernel::KernelState& k = kernel->state();
    const unitkernel::ProcessRecord* record = k.process(parent);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(k.processes().size(), 1u);
    EXPECT_EQ(k.threads().size(), 1u);
    const unitkernel::ProcessId child = parent + 2;  // ids: parent, its thread, the child
    ASSERT_TRUE(kernel->process(child));
    EXPECT_FALSE(kernel->process(child)->alive);
    EXPECT_NE(k.objects().processObject(child), nullptr);
    kernel->advance(2000);
    EXPECT_EQ(logOf("Parent.exe"), (Rows{"ended 0 thread 0", "code 1 7 thread 1 7", "wait again 0",
                                         "terminate 0 error 5", "open while held 1", "open when closed 0 error 87"}));
    EXPECT_EQ(k.objects().processObject(child), nullptr) << "the last handle took the child's object with it";
}
