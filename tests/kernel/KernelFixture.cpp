/*
 * Boots a fresh kernel on the virtual clock for each test and turns its output into something a
 * test can assert on. The kernel's sinks append each log and trace line to two vectors. Tests
 * start client processes, which run until the unit is idle, then query those vectors. The queries
 * rely on a fixed layout: eight characters of time, one separator, then the text from column 9.
 */
#include "KernelFixture.h"

#include <algorithm>
#include <cstdlib>

void KernelFixture::SetUp()
{
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Virtual;
    config.unitRoot = ::testing::TempDir();
    config.logSink = [this](const std::string& line) { log.push_back(line); };
    config.traceSink = [this](const std::string& line) { trace.push_back(line); };
    // KERNEL_TEST_ECHO=1 shows the unit's trace and debug log while a test runs.
    config.echoLog = config.echoTrace = std::getenv("KERNEL_TEST_ECHO") != nullptr;
    // Runs after the defaults are set, so an override can replace any of them, but before the
    // kernel is built from the config.
    Configure(config);
    kernel = std::make_unique<unitkernel::Kernel>(config);
}

void KernelFixture::TearDown()
{
    kernel->shutdown();
    // The sinks append to log and trace, which are declared after kernel and so destroyed before
    // it; resetting here ends the kernel while both still exist.
    kernel.reset();
}

unitkernel::ProcessId KernelFixture::run(const std::string& exe, const std::string& commandLine)
{
    unitkernel::ProcessId pid = kernel->startHostProcess(TEST_CLIENT, exe, commandLine);
    kernel->runUntilIdle();
    return pid;
}

unitkernel::ProcessId KernelFixture::runGarbage(const std::string& exe, const std::string& kind)
{
    unitkernel::ProcessId pid = kernel->startHostProcess(GARBAGE_CLIENT, exe, kind);
    kernel->runUntilIdle();
    return pid;
}

Rows KernelFixture::records(const std::string& title, const std::string& message) const
{
    Rows out;
    std::string marker = " rec " + title + " ";
    for (const std::string& line : log) {
        auto at = line.find(marker);
        if (at == std::string::npos)
            continue;
        std::string row = line.substr(at + marker.size());
        // The added space makes the whole column match: "103" does not select a row starting "1031
        // ".
        if (message.empty() || row.rfind(message + " ", 0) == 0)
            out.push_back(row);
    }
    return out;
}

Rows KernelFixture::logOf(const std::string& exe) const
{
    Rows out;
    std::string prefix = exe + " ";
    for (const std::string& line : log) {
        std::string rest = line.size() > 9 ? line.substr(9) : "";
        if (rest.rfind(prefix, 0) == 0)
            out.push_back(rest.substr(prefix.size()));
    }
    return out;
}

long KernelFixture::logIndex(const std::string& exe, const std::string& text) const
{
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].size() > 9 && log[i].substr(9) == exe + " " + text)
            return static_cast<long>(i);
    }
    return -1;
}

long KernelFixture::logTime(const std::string& exe, const std::string& text) const
{
    long at = logIndex(exe, text);
    // Column 0 to 7 is parsed as decimal, so "00001500" gives 1500.
    return at < 0 ? -1 : std::stol(log[static_cast<std::size_t>(at)].substr(0, 8));
}

Rows KernelFixture::events() const
{
    Rows out;
    for (const std::string& line : trace)
        out.push_back(line.size() > 9 ? line.substr(9) : line);
    return out;
}

bool KernelFixture::traced(const std::string& event) const { return traceIndex(event) >= 0; }

long KernelFixture::traceIndex(const std::string& event) const
{
    Rows all = events();
    auto it = std::find(all.begin(), all.end(), event);
    return it == all.end() ? -1 : static_cast<long>(it - all.begin());
}
