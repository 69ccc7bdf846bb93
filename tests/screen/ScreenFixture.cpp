/*
 * Gives each test a kernel on a virtual clock and lets it start client programs, post messages and
 * touch the screen. Every such step then runs the kernel until it is idle, so a test can look at
 * the results straight away without waiting. Log and trace lines are collected in two vectors
 * through the kernel's sinks, and the query methods filter those or read the screen's pixels.
 */
#include "ScreenFixture.h"

#include <cstdlib>

void ScreenFixture::SetUp()
{
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Virtual;
    config.unitRoot = ::testing::TempDir();
    config.logSink = [this](const std::string& line) { log.push_back(line); };
    config.traceSink = [this](const std::string& line) { trace.push_back(line); };
    // SCREEN_TEST_ECHO=1 shows the unit's trace and debug log while a test runs.
    config.echoLog = config.echoTrace = std::getenv("SCREEN_TEST_ECHO") != nullptr;
    kernel = std::make_unique<unitkernel::Kernel>(config);
}

// The sinks write into the fixture's vectors, so the kernel is shut down and destroyed here, while
// they still exist.
void ScreenFixture::TearDown()
{
    kernel->shutdown();
    kernel.reset();
}

unitkernel::ProcessId ScreenFixture::start(const std::string& exe, const std::string& windows)
{
    unitkernel::ProcessId pid = kernel->startHostProcess(SCREEN_CLIENT, exe, windows);
    kernel->runUntilIdle();
    return pid;
}

// Searches level by level, the top windows in z-order first and their children after them. The
// first window with the title wins; 0 means there is none.
unitkernel::WindowHandle ScreenFixture::window(const std::string& title) const
{
    std::vector<unitkernel::WindowHandle> pending = kernel->zOrder();
    while (!pending.empty()) {
        unitkernel::WindowHandle h = pending.front();
        pending.erase(pending.begin());
        auto info = kernel->window(h);
        if (info && info->title == title)
            return h;
        for (unitkernel::WindowHandle c : kernel->children(h))
            pending.push_back(c);
    }
    return 0;
}

// A failed ASSERT leaves only this function, so the test that called it goes on.
void ScreenFixture::control(const std::string& title, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    unitkernel::WindowHandle h = window(title);
    ASSERT_NE(h, 0u) << "no window " << title;
    ASSERT_TRUE(kernel->post("unit", h, message, wParam, lParam));
    kernel->runUntilIdle();
}

void ScreenFixture::touch(unitkernel::TouchKind kind, int x, int y)
{
    kernel->touch(kind, x, y);
    kernel->runUntilIdle();
}

Rows ScreenFixture::logOf(const std::string& exe, const std::string& prefix) const
{
    Rows out;
    std::string head = exe + " ";
    for (const std::string& line : log) {
        // The first nine characters are cut off before comparing, and a line no longer than that
        // cannot match. The space in `head` stops one program's name from matching a longer name
        // that begins with it.
        std::string rest = line.size() > 9 ? line.substr(9) : "";
        if (rest.rfind(head, 0) != 0)
            continue;
        std::string text = rest.substr(head.size());
        if (text.rfind(prefix, 0) == 0)
            out.push_back(text);
    }
    return out;
}

Rows ScreenFixture::events(const std::string& prefix) const
{
    Rows out;
    for (const std::string& line : trace) {
        // Unlike in logOf, a short line is kept whole here.
        std::string event = line.size() > 9 ? line.substr(9) : line;
        if (event.rfind(prefix, 0) == 0)
            out.push_back(event);
    }
    return out;
}

// Right and bottom are exclusive: 0, 0, 200, 200 checks pixels 0 to 199 each way. An empty area
// counts as filled.
bool ScreenFixture::filled(int left, int top, int right, int bottom, std::uint32_t colour) const
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}
