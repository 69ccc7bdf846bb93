// Homedeck, Wardkeep and a stand-in killed at random moments while the unit is busy (keys,
// settings reads, the stand-in's queries): by the kernel (Kernel::killProcess), and from outside
// by SIGKILL and by SIGTERM (what a plain kill(1) sends). Each time the kernel cleans up after
// the dead program, the others go on answering, and the program starts again and passes its
// single-instance check. The moments come from seeded generators; a failure names its seed and
// method.
#include "CrashUnit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>
#include <random>
#include <thread>

namespace crash {
namespace {

enum class Method { Kernel, SigKill, Terminate };

const char* NameOf(Method m)
{
    switch (m) {
    case Method::Kernel:
        return "Kernel::killProcess";
    case Method::SigKill:
        return "kill(SIGKILL)";
    case Method::Terminate:
        return "kill(SIGTERM)";
    }
    return "?";
}

constexpr unsigned kSeeds[] = {1, 7, 2024};
constexpr Method kMethods[] = {Method::Kernel, Method::SigKill, Method::Terminate};

class KillTest : public CrashUnit {
protected:
    // One line of the busy unit's work, chosen by the generator.
    std::string Activity(std::mt19937& random)
    {
        static const char* const lines[] = {
            "hardkey 0x78",  // volume up: Wardkeep sets, broadcasts and saves
            "hardkey 0x79",  // volume down
            "hardkey 0x8F",  // mute toggle
            "send \"HX_Wardkeep\" GET_Wardkeep_INFO 100 0",
            "send \"DMB_MAIN\" 0x8100 1 0",
            "post \"HX_HOMEDECK\" 0x8100 0 0",  // a message Homedeck does not know
        };
        const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, std::size(lines))(random);
        if (pick == std::size(lines))
            return "wait " + std::to_string(std::uniform_int_distribution<int>(1, 700)(random));
        return lines[pick];
    }

    // Keeps the unit busy until the victim is dead, killing it at a moment the generator picks.
    void KillWhileBusy(const Program& victim, Method method, std::mt19937& random)
    {
        const unitkernel::ProcessId pid = PidOf(victim.exe);
        ASSERT_NE(pid, 0u) << victim.exe << " is not running";
        const int hostPid = Kernel().hostPid(pid);
        const int killAtLine = std::uniform_int_distribution<int>(0, 40)(random);
        const int delayMs = std::uniform_int_distribution<int>(0, 250)(random);
        std::thread killer;
        if (method != Method::Kernel) {
            // From outside, at a moment of the wall clock: in the middle of whatever runs then.
            // Through a pidfd, so that the signal can never reach another process that got
            // the number after the victim died on its own.
            const int signal = method == Method::SigKill ? SIGKILL : SIGTERM;
            const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, hostPid, 0));
            ASSERT_GE(pidfd, 0) << "pidfd_open";
            killer = std::thread([pidfd, signal, delayMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
                ::close(pidfd);
            });
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Kernel().process(pid)->alive && std::chrono::steady_clock::now() < limit; ++i) {
            if (method == Method::Kernel && i == killAtLine)
                EXPECT_TRUE(Kernel().killProcess(pid));
            else
                Line(Activity(random));  // some fail while a program is down: that is the point
        }
        if (killer.joinable())
            killer.join();
        EXPECT_FALSE(Kernel().process(pid)->alive) << victim.exe << " did not die";
        Kernel().runUntilIdle();
        ExpectCleanedUp(pid, victim);
    }

    void ExpectOthersAnswer(const Program& victim)
    {
        for (const Program* other : {&kHomedeck, &kWardkeep, &kDmb}) {
            if (other != &victim && Kernel().findWindow(other->title) != 0) {
                EXPECT_TRUE(Answers(other->title)) << other->title << " stopped answering after " << victim.exe << " died";
            }
        }
    }

    // Starts it again by its device path: a fresh copy that is the only one, with its window.
    unitkernel::ProcessId Restart(const Program& program)
    {
        Do("start \"" + program.devicePath + "\"");
        Do("wait 4000");
        const unitkernel::ProcessId pid = PidOf(program.exe);
        EXPECT_NE(pid, 0u) << program.exe << " did not stay up after its restart";
        EXPECT_EQ(AliveCount(program.exe), 1u);
        const std::optional<unitkernel::WindowInfo> w = Kernel().window(Kernel().findWindow(program.title));
        EXPECT_TRUE(w && w->processId == pid) << program.title << " is not the new " << program.exe << "'s";
        EXPECT_TRUE(Answers(program.title));
        return pid;
    }

    void Cycle(const Program& victim)
    {
        for (unsigned seed : kSeeds) {
            for (Method method : kMethods) {
                SCOPED_TRACE(victim.exe + " by " + NameOf(method) + ", seed " + std::to_string(seed));
                std::mt19937 random(seed);
                KillWhileBusy(victim, method, random);
                ExpectOthersAnswer(victim);
                const std::size_t mark = Kernel().traceMark();
                Restart(victim);
                if (&victim == &kHomedeck) {
                    // The fresh Homedeck starts Wardkeep, whose second copy gives way to the
                    // first, and reads its settings from the Wardkeep that runs.
                    EXPECT_EQ(AliveCount(kWardkeep.exe), 1u);
                    EXPECT_TRUE(TracedSince(mark, "send Homedeck.exe -> \"HX_Wardkeep\" GET_Wardkeep_INFO"));
                }
                if (HasFailure())
                    return;
            }
        }
    }
};

TEST_F(KillTest, HomedeckKilledAtRandomMomentsComesBackAndFindsWardkeep)
{
    Boot();
    Do("start \"" + kDmb.devicePath + "\"");
    Cycle(kHomedeck);
}

// During the boot Homedeck is busy starting Wardkeep and the other resident programs (the
// kernel holds the turn while each start completes) and Wardkeep is loading its settings: killed
// there, by the kernel at a moment of unit time or by SIGKILL at a moment of the wall clock.
TEST_F(KillTest, ProgramsKilledDuringTheBootComeBack)
{
    for (unsigned seed : kSeeds) {
        for (const Program* victim : {&kHomedeck, &kWardkeep}) {
            for (Method method : {Method::Kernel, Method::SigKill}) {
                SCOPED_TRACE(victim->exe + " by " + NameOf(method) + ", seed " + std::to_string(seed));
                std::mt19937 random(seed);
                std::string error;
                copy_ = sim::RootCopy::make(base_ / "root", error);
                ASSERT_TRUE(copy_) << error;
                session_ = std::make_unique<sim::UnitSession>(sim::UnitRoot(copy_->root()), sim::SessionOptions{});
                executor_ = std::make_unique<sim::LineExecutor>(*session_, std::nullopt);
                ASSERT_NE(session_->boot(error), 0u) << error;
                ASSERT_TRUE(Kernel().runUntil([&] { return PidOf(victim->exe) != 0; }, 5000));
                const unitkernel::ProcessId pid = PidOf(victim->exe);
                if (method == Method::Kernel) {
                    Do("wait " + std::to_string(std::uniform_int_distribution<int>(0, 1500)(random)));
                    EXPECT_TRUE(Kernel().killProcess(pid));
                } else {
                    KillWhileBusy(*victim, method, random);
                }
                Kernel().runUntilIdle();
                ExpectCleanedUp(pid, *victim);
                Do("wait 5000");
                if (victim == &kWardkeep) {
                    // Homedeck went on without it; Wardkeep started again takes its place.
                    EXPECT_TRUE(Answers(kHomedeck.title));
                    Restart(kWardkeep);
                } else {
                    Restart(kHomedeck);
                    EXPECT_EQ(AliveCount(kWardkeep.exe), 1u);
                }
                executor_.reset();
                session_.reset();
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST_F(KillTest, WardkeepKilledAtRandomMomentsComesBack)
{
    Boot();
    Do("start \"" + kDmb.devicePath + "\"");
    Cycle(kWardkeep);
}

TEST_F(KillTest, AStandInKilledAtRandomMomentsComesBack)
{
    Boot();
    Do("start \"" + kDmb.devicePath + "\"");
    Do("wait 1000");
    Cycle(kDmb);
    // Started again, it is the program it was: the DMB media stand-in.
    EXPECT_EQ(Line("send \"DMB_MAIN\" 0x8100 0 0").value.value_or(-1), 1);
}

}  // namespace
}  // namespace crash
