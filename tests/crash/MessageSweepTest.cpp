// Every standard message number (0 to 0x3FF) with pointer-like values in wParam and lParam,
// sent and posted from the host to the real Wardkeep and Homedeck on a unit laid out by
// `unit init`: neither program may crash, and both must still answer afterwards. Run by the
// README's test command, so under ASan and UBSan. The few messages that end a program by
// their meaning are left out of the sweep and checked on their own: they end it in order.
#include "CrashUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace crash {
namespace {

constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_NCDESTROY = 0x0082;
constexpr std::uint32_t kLastStandard = 0x03FF;

// Values a forged pointer takes: a pattern, a small number, all bits set (as 64 and as 32
// bits), one.
constexpr std::uint64_t kValues[] = {0x41414141u, 1u, ~std::uint64_t{0}, 0xFFFFFFFFu, 5u};

// The messages whose meaning is to end the window, and with the main window the program, are
// left out of the sweep: the default procedure destroys the window (WM_CLOSE), or the framework
// hears it is gone (WM_NCDESTROY) and posts WM_QUIT; a posted WM_QUIT ends the message loop
// itself (a sent one is only a number). Told its window is gone (WM_DESTROY), Homedeck closes
// every program it started and Wardkeep; Wardkeep lets go of its devices and timers. Each is
// checked on its own below.
bool LeftOut(std::uint32_t message, bool posted)
{
    return message == WM_CLOSE || message == WM_NCDESTROY || message == WM_DESTROY || (posted && message == WM_QUIT);
}

std::string Hex(std::uint64_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// What ran, and how much of it the kernel refused for its pointer.
struct SweepCount {
    std::size_t sends = 0;
    std::size_t refusedSends = 0;
    std::size_t posts = 0;
    std::size_t refusedPosts = 0;
};

class MessageSweep : public CrashUnit {
protected:
    // Sends and posts one message number with every pair of values to the window; false, with
    // what happened, when either program is gone afterwards.
    bool SweepOne(unitkernel::WindowHandle h, const Program& target, std::uint32_t message, SweepCount& count,
                  std::string& what)
    {
        const std::size_t mark = Kernel().traceMark();
        for (std::uint64_t v : kValues) {
            const std::pair<std::uint64_t, std::uint64_t> pairs[] = {{0, v}, {v, 0}, {v, v}};
            for (const auto& [w, l] : pairs) {
                if (message == WM_SETTEXT && l == 0)
                    continue;  // NULL is an empty title: a rename, which the host could not undo
                Kernel().send("unit", h, message, w, static_cast<std::int64_t>(l), 10000);
                ++count.sends;
                if (!LeftOut(message, true)) {
                    Kernel().post("unit", h, message, w, static_cast<std::int64_t>(l));
                    ++count.posts;
                }
            }
        }
        Kernel().advance(20);  // posted messages are handled, timers run
        for (const std::string& line : TraceSince(mark)) {
            count.refusedSends += line.find(" refused send ") != std::string::npos ? 1 : 0;
            count.refusedPosts += line.find(" refused post ") != std::string::npos ? 1 : 0;
        }
        what = target.exe + " message " + Hex(message);
        if (!Kernel().stalled().empty()) {
            what += ": " + Kernel().stalled();
            return false;
        }
        // Wardkeep and Homedeck go on; a program Homedeck started on a forged tap may end, but
        // no program may crash.
        for (const std::string& line : TraceSince(mark)) {
            const bool exit = line.find(" exit ") != std::string::npos;
            if (exit && (line.find(" crash ") != std::string::npos || line.find(kWardkeep.exe) != std::string::npos ||
                         line.find(kHomedeck.exe) != std::string::npos)) {
                what += ": " + line;
                return false;
            }
        }
        return PidOf(kWardkeep.exe) == wardkeep_ && PidOf(kHomedeck.exe) == homedeck_;
    }

    // The program's window of that title, a child window included (0 for none).
    unitkernel::WindowHandle WindowTitled(unitkernel::ProcessId pid, const std::string& title)
    {
        for (unitkernel::WindowHandle h : WindowsOf(pid)) {
            if (const std::optional<unitkernel::WindowInfo> w = Kernel().window(h); w && w->title == title)
                return h;
        }
        return 0;
    }

    // Sweeps the windows of the program, named by their titles, one after the other.
    void Sweep(const Program& target, const std::vector<std::string>& titles)
    {
        Boot();
        wardkeep_ = PidOf(kWardkeep.exe);
        homedeck_ = PidOf(kHomedeck.exe);
        ASSERT_NE(wardkeep_, 0u);
        ASSERT_NE(homedeck_, 0u);
        for (const std::string& title : titles) {
            const unitkernel::WindowHandle h = WindowTitled(PidOf(target.exe), title);
            ASSERT_NE(h, 0u) << title;
            SweepCount count;
            for (std::uint32_t message = 0; message <= kLastStandard; ++message) {
                if (LeftOut(message, false))
                    continue;
                std::string what;
                ASSERT_TRUE(SweepOne(h, target, message, count, what)) << "\"" << title << "\" " << what;
            }
            // The figures for docs/RELIABILITY.md.
            std::printf("sweep of \"%s\": %zu sends (%zu refused), %zu posts (%zu refused)\n", title.c_str(),
                        count.sends, count.refusedSends, count.posts, count.refusedPosts);
        }
        EXPECT_TRUE(Answers(kWardkeep.title));
        EXPECT_TRUE(Answers(kHomedeck.title));
    }

    unitkernel::ProcessId wardkeep_ = 0;
    unitkernel::ProcessId homedeck_ = 0;
};

TEST_F(MessageSweep, WardkeepTakesEveryStandardMessageWithForgedPointers) { Sweep(kWardkeep, {kWardkeep.title}); }

// Its main window, then the home screen inside it.
TEST_F(MessageSweep, HomedeckTakesEveryStandardMessageWithForgedPointers)
{
    Sweep(kHomedeck, {kHomedeck.title, "BrowserWnd"});
}

// Another program reads both titles with WM_GETTEXT as on Windows; its bad pointers fail its
// own sends and never reach Wardkeep or Homedeck.
TEST_F(MessageSweep, AnotherProgramReadsBothTitlesAndKeepsItsBadPointers)
{
    Boot();
    const unitkernel::ProcessId wardkeep = PidOf(kWardkeep.exe);
    const std::size_t mark = Kernel().traceMark();
    ASSERT_NE(Kernel().startHostProcess(TEST_CLIENT, "Peeker.exe", "peeker HX_Wardkeep HX_HOMEDECK"), 0u);
    Kernel().advance(1000);
    std::vector<std::string> said;
    for (const std::string& line : session_->output().logSince(0)) {
        if (const auto at = line.find(" Peeker.exe "); at != std::string::npos)
            said.push_back(line.substr(at + 12));
    }
    const std::vector<std::string> each = {"length 11 error 0", "settext nowhere 0 error 87", "copydata nowhere 0 error 87",
                                           "copydata bytes nowhere 0 error 87"};
    std::vector<std::string> expected = {"gettext 64 = 11 error 0 buffer \"HX_Wardkeep\""};
    expected.insert(expected.end(), each.begin(), each.end());
    expected.push_back("gettext 64 = 11 error 0 buffer \"HX_HOMEDECK\"");
    expected.insert(expected.end(), each.begin(), each.end());
    EXPECT_EQ(said, expected);
    EXPECT_TRUE(TracedSince(mark, "send Peeker.exe -> \"HX_Wardkeep\" WM_GETTEXT 64 0 = 11 \"HX_Wardkeep\""));
    EXPECT_FALSE(TracedSince(mark, " crash "));
    EXPECT_EQ(PidOf(kWardkeep.exe), wardkeep);
}

// The messages left out of the sweep end a program in order: an exit code, no crash; the
// receiver that is not meant to end still answers.
struct Ending {
    const Program* receiver;
    std::uint32_t message;
    bool posted;
    const Program* ends;  // the program the message ends
};

void PrintTo(const Ending& e, std::ostream* os)
{
    *os << Hex(e.message) << (e.posted ? " posted to " : " sent to ") << e.receiver->title;
}

class EndingMessage : public CrashUnit, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingMessage, EndsAProgramInOrder)
{
    const Ending& e = GetParam();
    Boot();
    const unitkernel::ProcessId pid = PidOf(e.ends->exe);
    const unitkernel::WindowHandle h = Kernel().findWindow(e.receiver->title);
    const std::size_t mark = Kernel().traceMark();
    if (e.posted)
        Kernel().post("unit", h, e.message, 0x41414141, 0x41414141);
    else
        Kernel().send("unit", h, e.message, 0x41414141, 0x41414141, 10000);
    Kernel().advance(1000);
    EXPECT_TRUE(TracedSince(mark, "exit " + e.ends->exe + " pid=" + std::to_string(pid) + " code="));
    EXPECT_FALSE(TracedSince(mark, " crash "));
    if (e.ends != e.receiver) {
        EXPECT_TRUE(Answers(e.receiver->title));
    }
}

const Ending kEndings[] = {
    {&kWardkeep, WM_CLOSE, false, &kWardkeep}, {&kWardkeep, WM_NCDESTROY, false, &kWardkeep},
    {&kWardkeep, WM_QUIT, true, &kWardkeep},   {&kHomedeck, WM_CLOSE, false, &kHomedeck},
    {&kHomedeck, WM_NCDESTROY, false, &kHomedeck}, {&kHomedeck, WM_QUIT, true, &kHomedeck},
    {&kHomedeck, WM_DESTROY, false, &kWardkeep},
};

INSTANTIATE_TEST_SUITE_P(Messages, EndingMessage, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             const std::string& exe = info.param.receiver->exe;
                             return exe.substr(0, exe.find('.')) + "_" + Hex(info.param.message).substr(2) +
                                    (info.param.posted ? "_posted" : "_sent");
                         });

// Wardkeep told its window is gone goes on without its devices and timers, and still answers.
TEST_F(MessageSweep, WardkeepOutlivesAForgedDestroy)
{
    Boot();
    const unitkernel::ProcessId pid = PidOf(kWardkeep.exe);
    const std::size_t mark = Kernel().traceMark();
    Kernel().send("unit", Kernel().findWindow(kWardkeep.title), WM_DESTROY, 0x41414141, 0x41414141, 10000);
    Kernel().advance(1000);
    EXPECT_FALSE(TracedSince(mark, " exit "));
    EXPECT_EQ(PidOf(kWardkeep.exe), pid);
    EXPECT_TRUE(Answers(kWardkeep.title));
}

}  // namespace
}  // namespace crash
