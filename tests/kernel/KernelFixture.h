// A unit kernel on the virtual clock for one test, with what it traced and logged.
#pragma once

#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Rows = std::vector<std::string>;

class KernelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A test's changes to the kernel's set-up, before the kernel is made.
    virtual void Configure(unitkernel::KernelConfig&) {}

    // Starts the test client as a unit process named exe, with the scenario as its command
    // line, and runs the unit until it is idle.
    unitkernel::ProcessId run(const std::string& exe, const std::string& commandLine);
    unitkernel::ProcessId runGarbage(const std::string& exe, const std::string& kind);

    // "<message> <sent|posted> <wParam> <lParam>" rows a recorder window logged, optionally only
    // those whose message column equals `message`.
    Rows records(const std::string& title, const std::string& message = "") const;
    // The texts a process logged, in order.
    Rows logOf(const std::string& exe) const;
    // Position of the first debug-log line "<exe> <text>", or -1.
    long logIndex(const std::string& exe, const std::string& text) const;
    // Unit time (ms) of the first debug-log line "<exe> <text>", or -1.
    long logTime(const std::string& exe, const std::string& text) const;
    // Trace events without their time stamps.
    Rows events() const;
    bool traced(const std::string& event) const;
    long traceIndex(const std::string& event) const;

    std::unique_ptr<unitkernel::Kernel> kernel;
    std::vector<std::string> log;
    std::vector<std::string> trace;
};
