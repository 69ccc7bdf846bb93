// A unit kernel on the virtual clock for one screen test, with the screen test client
// (clients/ScreenClient.cpp) to run windows in real unit processes.
#pragma once

#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using Rows = std::vector<std::string>;

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the client as a unit process named exe with the window specs as its command
    // line, and runs the unit until it is idle.
    unitkernel::ProcessId start(const std::string& exe, const std::string& windows);
    // Posts a control message (clients/ControlMessages.h) to the window with the title (top-level
    // or child) and runs the unit until it is idle.
    void control(const std::string& title, std::uint32_t message, std::uint64_t wParam = 0, std::int64_t lParam = 0);
    void touch(unitkernel::TouchKind kind, int x, int y);
    // The window with the title, top-level or child; 0 if none.
    unitkernel::WindowHandle window(const std::string& title) const;

    // What a process logged, in order, and the log lines that begin with `prefix`.
    Rows logOf(const std::string& exe, const std::string& prefix = "") const;
    void clearLog() { log.clear(); }
    // Trace events without their time stamps, optionally only those beginning with `prefix`.
    Rows events(const std::string& prefix = "") const;
    std::uint32_t pixel(int x, int y) const { return kernel->screenPixel(x, y); }
    // Every pixel of the rectangle has the colour.
    bool filled(int left, int top, int right, int bottom, std::uint32_t colour) const;

    std::unique_ptr<unitkernel::Kernel> kernel;
    std::vector<std::string> log;
    std::vector<std::string> trace;
};
