// The framework on a real unit: a framework program runs as a unit process on the virtual clock
// and reports what it saw through the debug log.
#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each test gets its own kernel and its own pair of line buffers. A test calls start with a mode,
// moves the virtual clock on, then reads what the program logged through said, position and count.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unitkernel::KernelConfig config;
        config.clock = unitkernel::ClockMode::Virtual;
        config.unitRoot = ::testing::TempDir();
        config.logSink = [this](const std::string& line) { log.push_back(line); };
        config.traceSink = [this](const std::string& line) { trace.push_back(line); };
        kernel = std::make_unique<unitkernel::Kernel>(config);
    }

    // Shuts the kernel down while log and trace still exist. Members are destroyed in reverse
    // order, so the kernel object goes after both vectors its sinks write to.
    void TearDown() override { kernel->shutdown(); }

    void start(const std::string& mode)
    {
        pid = kernel->startHostProcess(FRAMEWORK_CLIENT, "Framework.exe", mode);
        ASSERT_NE(pid, 0u);
        kernel->runUntilIdle();
    }

    // What the program logged, without time stamps and program name.
    Lines said() const
    {
        Lines out;
        for (const std::string& line : log) {
            // The marker is 14 characters long with its trailing blank, so the kept text starts
            // right behind it. Lines without the marker are dropped.
            auto at = line.find("Framework.exe ");
            if (at != std::string::npos)
                out.push_back(line.substr(at + 14));
        }
        return out;
    }

    // Index of the first line equal to the whole text, or -1 when there is none. As -1 sorts
    // before every real index, order checks need a separate check that the line exists.
    long position(const std::string& text) const
    {
        Lines lines = said();
        auto it = std::find(lines.begin(), lines.end(), text);
        return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
    }

    long count(const std::string& text, long from, long to) const
    {
        Lines lines = said();
        long n = 0;
        // The range is half open: from counts, to does not. A from of -1 is raised to 0, and to is
        // capped at the number of lines.
        for (long i = std::max(from, 0L); i < to && i < static_cast<long>(lines.size()); ++i)
            n += lines[static_cast<std::size_t>(i)] == text;
        return n;
    }

    // Matches part of a raw trace line, unlike position, which compares whole log lines.
    bool traced(const std::string& text) const
    {
        return std::any_of(trace.begin(), trace.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::unique_ptr<unitkernel::Kernel> kernel;
    unitkernel::ProcessId pid = 0;
    Lines log;
    Lines trace;
};

TEST_F(FrameworkTest, MessageMapDispatchesNumberedAndRegisteredMessagesAfterTheWindowProcedure)
{
    start("maps");
    const auto frame = kernel->findWindow("FW_MAIN");
    ASSERT_NE(frame, 0u);
    kernel->runUntilIdle();

    // 0x0500 is the client's kNumbered, WM_USER (0x0400) + 0x100, and 7 is what the frame's
    // OnNumbered returns.
    EXPECT_EQ(kernel->send("unit", frame, 0x0500, 3, 4), 7);
    const std::uint32_t registered = [&] {
        // The program registered the name; the same name gives the same id here.
        for (std::uint32_t id = 0xC000; id < 0xD000; ++id)
            if (kernel->registeredMessageName(id) == "FW_TEST_REGISTERED")
                return id;
        return 0u;
    }();
    ASSERT_NE(registered, 0u);
    EXPECT_EQ(kernel->send("unit", frame, registered, 5, 6), 9);
    // A message without a row goes to the default procedure.
    EXPECT_EQ(kernel->send("unit", frame, 0x0501, 0, 0), 0);

    // The whole log is compared, so an extra line fails too. Mode "maps" starts no timers, hence
    // no ticks, and 0x0501 matches neither number WindowProc logs.
    Lines expected{"frame created", "windowproc 1", "numbered 3 4", "windowproc 2", "registered 5 6"};
    EXPECT_EQ(said(), expected);
}

TEST_F(FrameworkTest, ChildWindowHasItsOwnMap)
{
    start("maps");
    const auto frame = kernel->findWindow("FW_MAIN");
    ASSERT_NE(frame, 0u);
    auto children = kernel->children(frame);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(kernel->window(children[0])->title, "FW_CHILD");
    // The frame answers this same number with 7, so 11 shows that the child's own row ran.
    EXPECT_EQ(kernel->send("unit", children[0], 0x0500, 1, 2), 11);
    EXPECT_GE(position("child numbered 1 2"), 0);
}

TEST_F(FrameworkTest, DestroyingTheFrameEndsTheLoopAndRunsExitInstance)
{
    start("maps");
    const auto frame = kernel->findWindow("FW_MAIN");
    ASSERT_NE(frame, 0u);
    kernel->post("unit", frame, 0x0010 /* WM_CLOSE */, 0, 0);
    kernel->runUntilIdle();
    kernel->advance(100);

    EXPECT_EQ(kernel->findWindow("FW_MAIN"), 0u);
    EXPECT_LT(position("frame destroyed"), position("exit instance, registry key HX"));
    EXPECT_GE(position("frame destroyed"), 0);
    auto info = kernel->process(pid);
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->alive);
    // 5 is the value ExitInstance returns.
    EXPECT_EQ(info->exitCode, 5u);
}

TEST_F(FrameworkTest, InitInstanceFalseEndsTheProgramWithoutAWindow)
{
    start("refuse");
    kernel->advance(100);
    auto info = kernel->process(pid);
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->alive);
    EXPECT_GE(position("refusing"), 0);
    EXPECT_FALSE(traced("window+ Framework.exe"));
}

TEST_F(FrameworkTest, ModalDialogFromATimerKeepsTheOtherTimersOfTheThreadRunning)
{
    start("modal");
    // The frame opens DLG_A at 150 ms and the dialog ends itself 350 ms later, at about 500 ms.
    // Ticks near 200, 300 and 400 ms fall in between, which gives the minimum of 3 below.
    kernel->advance(2000);

    const long begin = position("modal begin");
    const long ended = position("DLG_A ends");
    const long end = position("modal end 42");
    ASSERT_GE(begin, 0);
    ASSERT_GT(ended, begin);
    ASSERT_GT(end, ended);
    // The dialog lived 350 ms; the frame's 100 ms timer kept firing meanwhile.
    EXPECT_GE(count("tick", begin, end), 3);
    EXPECT_LT(position("DLG_A destroyed"), end);
}

TEST_F(FrameworkTest, NestedModalDialogReturnsToTheOuterOne)
{
    start("nested");
    // DLG_A opens at 150 ms, DLG_B runs from about 250 to 550 ms, and DLG_A ends near 1150 ms.
    // Ticks near 300, 400 and 500 ms fall inside DLG_B's life, so asking for 2 leaves some slack.
    kernel->advance(3000);

    const long innerInit = position("DLG_B init");
    const long innerReturned = position("DLG_B returned 22");
    const long outerEnds = position("DLG_A ends");
    const long outerEnd = position("modal end 42");
    ASSERT_GT(innerInit, position("DLG_A init"));
    ASSERT_GT(innerReturned, innerInit);
    ASSERT_GT(outerEnds, innerReturned);
    ASSERT_GT(outerEnd, outerEnds);
    EXPECT_GE(count("tick", innerInit, innerReturned), 2);
}

}  // namespace
