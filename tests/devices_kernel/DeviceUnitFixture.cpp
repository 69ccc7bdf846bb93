/*
 * Lays out a unit in a temporary folder, runs a kernel on it and turns the collected log and trace
 * into rows that tests can compare. Tests add their manifests and then call powerUp, which must
 * come before start, since start uses the kernel and device module made there. The two sinks
 * append to log and trace, and the query methods only read them. Neither is emptied by a power
 * cycle, so a test that wants only new lines clears them itself.
 */
#include "DeviceUnitFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Drops the nine characters of time stamp before the text; a line of nine or fewer is returned
// whole.
std::string withoutStamp(const std::string& line) { return line.size() > 9 ? line.substr(9) : line; }

}  // namespace

void DeviceUnitFixture::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "devices-kernel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    deviceTree = root / "device";
    for (const char* folder : {"device/ResidentFlash/Apps", "device/DataStorage", "cards/sd/Navi", "cards/usb"})
        fs::create_directories(root / folder);
}

void DeviceUnitFixture::TearDown()
{
    // The kernel's sinks write to log and trace, which are declared after it and so would be
    // destroyed before it; ending the kernel here keeps them alive for its last lines.
    shutDown();
    std::error_code ec;
    fs::remove_all(root, ec);
}

void DeviceUnitFixture::addProgram(const std::string& devicePath)
{
    std::string relative = devicePath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // relative_path drops the leading slash: joining "/ResidentFlash/Boot.exe" as it is would
    // replace deviceTree instead of extending it.
    const fs::path file = deviceTree / fs::path(relative).relative_path();
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "# the device test client\nprogram = " << DEVICE_CLIENT_NAME << "\n";
}

void DeviceUnitFixture::powerUp(const std::string& bootProgram, const std::string& bootCommandLine)
{
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Virtual;
    config.unitRoot = deviceTree;
    config.bootProgram = bootProgram;
    config.bootCommandLine = bootCommandLine;
    config.logSink = [this](const std::string& line) { log.push_back(line); };
    config.traceSink = [this](const std::string& line) { trace.push_back(line); };
    // DEVICES_TEST_ECHO=1 shows the unit's trace and debug log while a test runs.
    config.echoLog = config.echoTrace = std::getenv("DEVICES_TEST_ECHO") != nullptr;
    kernel = std::make_unique<unitkernel::Kernel>(config);
    devices = unitkernel::DeviceModule::install(*kernel);
}

void DeviceUnitFixture::shutDown()
{
    // A test may have shut down already, so a null kernel is allowed. The module is still held
    // while the kernel shuts down, and is released before the kernel is destroyed.
    if (kernel)
        kernel->shutdown();
    devices.reset();
    kernel.reset();
}

unitkernel::ProcessId DeviceUnitFixture::start(const std::string& devicePath, const std::string& commandLine)
{
    const unitkernel::ProcessId id = devices->startProgram(devicePath, commandLine);
    kernel->runUntilIdle();
    return id;
}

Rows DeviceUnitFixture::logOf(const std::string& exe) const
{
    Rows out;
    const std::string prefix = exe + " ";
    for (const std::string& line : log) {
        const std::string rest = withoutStamp(line);
        // Searching backwards from position 0 can match only at the start, so a line that mentions
        // the program further on is not taken.
        if (rest.rfind(prefix, 0) == 0)
            out.push_back(rest.substr(prefix.size()));
    }
    return out;
}

Rows DeviceUnitFixture::events(const std::string& prefix) const
{
    Rows out;
    for (const std::string& line : trace) {
        const std::string event = withoutStamp(line);
        if (event.rfind(prefix, 0) == 0)
            out.push_back(event);
    }
    return out;
}

bool DeviceUnitFixture::traced(const std::string& event) const
{
    const Rows all = events();
    return std::find(all.begin(), all.end(), event) != all.end();
}

bool DeviceUnitFixture::logged(const std::string& text) const
{
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string DeviceUnitFixture::registryText() const
{
    std::ifstream in(root / "registry.reg");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
