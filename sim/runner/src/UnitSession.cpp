/*
 * Builds a running unit from its root folder and the session options, and owns the kernel and
 * devices behind it. The constructor loads the unit's configuration, creates the kernel, installs
 * the devices and sets their power-on hardware state; boot and start then launch programs. Kernel
 * trace and log lines flow through two sinks into the settings-save tracker and then into the
 * output. Values in the power-on state win over those in the configuration file.
 */
#include "runner/UnitSession.h"

#include "layout/UnitConfigFile.h"
#include "runner/ProgramFolder.h"

#include <ce/winbase.h>

namespace sim {

namespace {

unitkernel::LocalTime localTimeOf(const LocalDateTime& t)
{
    unitkernel::LocalTime time;
    time.year = static_cast<std::uint16_t>(t.year);
    time.month = static_cast<std::uint16_t>(t.month);
    time.day = static_cast<std::uint16_t>(t.day);
    time.hour = static_cast<std::uint16_t>(t.hour);
    time.minute = static_cast<std::uint16_t>(t.minute);
    time.second = static_cast<std::uint16_t>(t.second);
    return time;
}

// Puts the device's error code into words for the user; the number stays in the text, so codes
// without a wording of their own can still be told apart.
std::string startError(const std::string& devicePath, std::uint32_t code)
{
    std::string why;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        why = "no such program (or its host program is missing)";
        break;
    case ERROR_ACCESS_DENIED:
        why = "access denied";
        break;
    case ERROR_BAD_EXE_FORMAT:
        why = "its manifest names no program to run";
        break;
    case ERROR_INVALID_NAME:
        why = "not a valid path";
        break;
    default:
        why = "it did not start";
        break;
    }
    return "cannot start " + devicePath + ": " + why + " (error " + std::to_string(code) + ")";
}

}  // namespace

UnitSession::UnitSession(const UnitRoot& root, SessionOptions options)
    : root_(root), config_(loadConfig(root)), output_(options.keepLines)
{
    // The echo goes in before the kernel exists, so lines traced while the kernel is being created
    // reach it too.
    output_.echoTrace(options.traceEcho);
    // kernelConfig reads root_ and config_, and its sinks write to output_, so those members must
    // be set up before this call.
    kernel_ = std::make_unique<unitkernel::Kernel>(kernelConfig(options));
    devices_ = unitkernel::DeviceModule::install(*kernel_);
    powerOn(options.powerOn);
}

// The kernel is stopped while the members its sinks write to still exist.
UnitSession::~UnitSession() { shutdown(); }

UnitConfig UnitSession::loadConfig(const UnitRoot& root)
{
    // The root was checked before: a problem here leaves the defaults in place.
    return UnitConfigFile::load(root.configFile()).config;
}

unitkernel::KernelConfig UnitSession::kernelConfig(const SessionOptions& options)
{
    unitkernel::KernelConfig config;
    config.unitRoot = root_.deviceTree();
    config.registryFile = root_.registryFile();
    config.sdCardImage = root_.cardImage(unit::CardSlot::SdCard);
    config.usbDiskImage = root_.cardImage(unit::CardSlot::UsbDisk);
    config.programDir = ProgramFolder::find();
    config.bootProgram = config_.bootProgram;
    config.clock = options.clock;
    config.spinWaitUs = options.spinWaitUs;
    config.turnLimitMs = options.turnLimitMs;
    // A clock set by the scenario replaces the configured start time.
    config.startLocalTime = localTimeOf(options.powerOn.clock.value_or(config_.clockStart));
    // Both sinks hold this session's address, so it must stay in place while the kernel lives. The
    // tracker gets the line first, so a watcher called by output_ finds the save state already
    // updated.
    config.traceSink = [this](const std::string& line) {
        settingsSave_.takeTrace(line);
        output_.addTrace(line);
    };
    config.logSink = [this](const std::string& line) {
        settingsSave_.takeLog(line);
        output_.addLog(line);
    };
    // A keepLines of 0 leaves the kernel's own default in force, while output_ takes the same 0 as
    // no limit.
    config.traceKeep = options.keepLines == 0 ? config.traceKeep : options.keepLines;
    return config;
}

// Runs in the constructor, before boot or start can launch a program, so the first program finds
// these values in place. The rear camera has no configuration entry and falls back to 0.
void UnitSession::powerOn(const PowerOnState& state)
{
    unit::HardwareState& hardware = devices_->hardware();
    hardware.SetBootloaderVersion(static_cast<int>(state.bootVersion.value_or(config_.bootloaderVersion)));
    hardware.SetSdWriteProtect(config_.sdWriteProtect ? 1 : 0);
    hardware.SetGpsPort(static_cast<int>(config_.gpsPort));
    hardware.SetRearCamera(static_cast<int>(state.rearCamera.value_or(0)));
}

unitkernel::ProcessId UnitSession::boot(std::string& error)
{
    const unitkernel::ProcessId id = devices_->boot();
    // Process id 0 means failure; `error` is written just then and otherwise keeps its old
    // content.
    if (id == 0) {
        error = "the boot program " + config_.bootProgram + " did not start (the debug log says why)";
    }
    return id;
}

unitkernel::ProcessId UnitSession::start(const std::string& devicePath, const std::string& commandLine,
                                         std::string& error)
{
    std::uint32_t code = 0;
    const unitkernel::ProcessId id = devices_->startProgram(devicePath, commandLine, &code);
    if (id == 0) {
        error = startError(devicePath, code);
    }
    return id;
}

// Can be called ahead of the destructor, which then calls it again, so the kernel's shutdown has
// to bear a second call.
void UnitSession::shutdown()
{
    if (kernel_) {
        kernel_->shutdown();
    }
}

}  // namespace sim
