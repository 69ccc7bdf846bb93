// A program that stops taking messages, on the real clock as `unit run` runs: the watchdog lists
// it (console and debug log) after 5 s, the kernel, the console and the other programs go on,
// and a waiting send to it holds up only its sender. Every wait is for a condition, bounded.
#include "CrashUnit.h"

#include "runner/ConsoleBridge.h"
#include "runner/LiveUnitLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace crash {
namespace {

// How long a console line's waiting send waits for its answer at most.
constexpr std::chrono::seconds kConsoleSendLimit{60};

const Program kSettings{"Settings.exe", "\\ResidentFlash\\Apps\\Settings.exe", "SETTINGS", ""};

class HangTest : public CrashUnit {
protected:
    bool LogHas(const std::string& part) const
    {
        for (const std::string& line : session_->output().logSince(0)) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // The program's object in the state's "programs" list, as text.
    static std::string ProgramEntry(const std::string& state, const std::string& exe)
    {
        const std::size_t at = state.find("\"exe\":\"" + exe + "\"");
        return at == std::string::npos ? std::string() : state.substr(at, state.find('}', at) - at);
    }

    bool Listed(const std::string& exe)
    {
        for (const unitkernel::HungThread& t : Kernel().hungThreads()) {
            if (t.exe == exe)
                return true;
        }
        return false;
    }
};

TEST_F(HangTest, AStandInThatStopsTakingMessagesIsListedAndHoldsUpOnlyItsSenders)
{
    Boot(unitkernel::ClockMode::Real);
    Do("start \"" + kSettings.devicePath + "\"");
    ASSERT_EQ(Line("send \"SETTINGS\" 0x8160 0 0").value.value_or(-1), 1);
    Do("post \"SETTINGS\" 0x8100 0 0");
    // Two waiting sends to it: one of the host, one of a program.
    bool hostAnswered = false;
    Kernel().sendAsync("unit", Kernel().findWindow("SETTINGS"), 0x8100, 0, 0, [&](std::int64_t) { hostAnswered = true; });
    ASSERT_NE(Kernel().startHostProcess(TEST_CLIENT, "Sender.exe", "sendpost SETTINGS"), 0u);

    ASSERT_TRUE(Kernel().runUntil([&] { return Listed(kSettings.exe); }, 15000));
    const unitkernel::ProcessId pid = PidOf(kSettings.exe);
    const unitkernel::HungThread hung = Kernel().hungThreads().at(0);
    EXPECT_EQ(Kernel().hungThreads().size(), 1u) << "only the stand-in stopped";
    EXPECT_EQ(hung.processId, pid);
    EXPECT_EQ(hung.windows, std::vector<unitkernel::WindowHandle>{Kernel().findWindow("SETTINGS")});
    EXPECT_GE(hung.silentMs, 5000u);
    EXPECT_TRUE(LogHas("kernel Settings.exe pid=" + std::to_string(pid) +
                       " is not answering (SETTINGS): no message taken for 5 s"));
    EXPECT_TRUE(LogHas("SETTINGS stops taking messages"));

    // The others go on: their loops answer, and another program's waiting send to one of
    // them completes while both sends to the stand-in still wait.
    EXPECT_TRUE(Answers("HX_Wardkeep"));
    EXPECT_TRUE(Answers("HX_HOMEDECK"));
    ASSERT_NE(Kernel().startHostProcess(TEST_CLIENT, "Third.exe", "sendpost HX_Wardkeep"), 0u);
    EXPECT_TRUE(Kernel().runUntil([&] { return LogHas("Third.exe sendpost done"); }, 5000));
    EXPECT_FALSE(hostAnswered);
    EXPECT_FALSE(LogHas("Sender.exe sendpost done"));

    // The console, as `unit run` serves it, with the kernel on its own thread: the unit goes
    // into the live loop for this part and comes back after it.
    auto unit = std::make_shared<sim::RunningUnit>();
    unit->session = std::move(session_);
    unit->executor = std::move(executor_);
    {
        sim::LiveUnitLoop live(unit);
        sim::ConsoleBridge bridge(live);
        std::thread loop([&] { live.run(); });
        const std::vector<unitconsole::HungProgram> programs = bridge.hung();
        const unitconsole::CommandResult read = bridge.runLine("send \"HX_Wardkeep\" GET_Wardkeep_INFO 100 0");
        // A console send to the hung program gives up at once instead of holding up the
        // console's lines for the send's limit (60 s): the kernel says that it gave up (below),
        // and the line is back before that limit would have ended it.
        const auto begin = std::chrono::steady_clock::now();
        const unitconsole::CommandResult toHung = bridge.runLine("send \"SETTINGS\" 0x8100 1 0");
        const auto took = std::chrono::steady_clock::now() - begin;
        const std::string state = bridge.stateJson();
        bridge.stop();
        live.requestStop();
        loop.join();
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0].exe, "Settings.exe");
        EXPECT_EQ(programs[0].window, "SETTINGS");
        EXPECT_EQ(programs[0].processId, pid);
        EXPECT_GT(programs[0].hostPid, 0);
        EXPECT_GE(programs[0].silentMs, 5000u);
        EXPECT_EQ(read.status, unitconsole::CommandResult::Status::Ok) << read.message;
        EXPECT_EQ(toHung.value.value_or(-1), 0);
        // That 0 is no answer: the line says so instead of passing for a result.
        EXPECT_EQ(toHung.status, unitconsole::CommandResult::Status::Error);
        EXPECT_NE(toHung.message.find("Settings.exe is not answering"), std::string::npos) << toHung.message;
        EXPECT_LT(took, kConsoleSendLimit);
        EXPECT_TRUE(read.value.has_value());
        EXPECT_NE(ProgramEntry(state, "Settings.exe").find("\"hung\":true"), std::string::npos) << state;
        EXPECT_NE(ProgramEntry(state, "Wardkeep.exe").find("\"hung\":false"), std::string::npos) << state;
    }
    session_ = std::move(unit->session);
    executor_ = std::move(unit->executor);

    EXPECT_TRUE(LogHas("kernel the send of unit to \"SETTINGS\" 33024 gives up: Settings.exe pid=" + std::to_string(pid) +
                       " is not answering"));

    // It dies hung: its senders get their answer (0), and the listing ends with a line.
    Do("kill Settings.exe");
    ASSERT_TRUE(Kernel().runUntil([&] { return hostAnswered && LogHas("Sender.exe sendpost done 0"); }, 5000));
    EXPECT_TRUE(Kernel().hungThreads().empty());
    EXPECT_TRUE(LogHas("kernel Settings.exe pid=" + std::to_string(pid) + " ended while not answering"));
}

TEST_F(HangTest, AStandInThatStopsForAWhileIsListedUntilItAnswersAgain)
{
    Boot(unitkernel::ClockMode::Real);
    Do("start \"" + kDmb.devicePath + "\"");
    ASSERT_EQ(Line("send \"DMB_MAIN\" 0x8160 7000 0").value.value_or(-1), 1);
    Do("post \"DMB_MAIN\" 0x8140 3 0");  // an antenna level for it to broadcast once it is back
    ASSERT_TRUE(Kernel().runUntil([&] { return Listed(kDmb.exe); }, 15000));
    ASSERT_TRUE(Kernel().runUntil([&] { return !Listed(kDmb.exe); }, 15000));
    const std::string who = "kernel Dmb.exe pid=" + std::to_string(PidOf(kDmb.exe));
    EXPECT_TRUE(LogHas(who + " answers again (DMB_MAIN)"));
    EXPECT_TRUE(LogHas("DMB_MAIN takes messages again"));
    EXPECT_TRUE(Answers("DMB_MAIN"));
}

}  // namespace
}  // namespace crash
