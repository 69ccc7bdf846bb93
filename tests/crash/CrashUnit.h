// A whole unit for one test: a copy of a root laid out by `unit init` (real Homedeck, Wardkeep
// and the stand-ins), booted on the chosen clock, driven with scenario lines, and looked at
// through the kernel's host API and its records.
#pragma once

#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/UnitSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace crash {

// A program of the unit as the tests address it.
struct Program {
    std::string exe;         // "Wardkeep.exe"
    std::string devicePath;  // how it is started
    std::string title;       // its main window
    std::string mutex;       // its single-instance mutex
};

extern const Program kHomedeck;
extern const Program kWardkeep;
extern const Program kDmb;

class CrashUnit : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // Boots the unit: Homedeck up (and with it Wardkeep) with its home screen.
    void Boot(unitkernel::ClockMode clock = unitkernel::ClockMode::Virtual);
    sim::LineResult Line(const std::string& text);
    // Runs a line and expects it to work.
    void Do(const std::string& text);

    unitkernel::Kernel& Kernel() { return session_->kernel(); }
    // The living process of that exe (0 when none).
    unitkernel::ProcessId PidOf(const std::string& exe);
    std::size_t AliveCount(const std::string& exe);
    // Every window of the process, children included.
    std::vector<unitkernel::WindowHandle> WindowsOf(unitkernel::ProcessId pid);
    // True when a waiting send to the window is answered (its loop takes messages).
    bool Answers(const std::string& title);
    // The kernel's records of a dead process are gone: windows, handles, the mutex it owned, its
    // threads out of every queue.
    void ExpectCleanedUp(unitkernel::ProcessId pid, const Program& program);
    std::vector<std::string> TraceSince(std::size_t mark) const;
    bool TracedSince(std::size_t mark, const std::string& part) const;

    static std::filesystem::path base_;
    std::optional<sim::RootCopy> copy_;
    std::unique_ptr<sim::UnitSession> session_;
    std::unique_ptr<sim::LineExecutor> executor_;
};

}  // namespace crash
