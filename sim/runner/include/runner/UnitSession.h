// One unit on one kernel: the kernel set up for a unit root (its device tree, registry, cards,
// host programs and boot program), its devices powered on as the unit's configuration and the
// scenario's set-up say, and the trace and debug log it writes. Created per scenario run, per
// `unit shot` and for the life of `unit run`.
#pragma once

#include "layout/UnitConfig.h"
#include "layout/UnitRoot.h"
#include "runner/SettingsSaveWatch.h"
#include "runner/UnitOutput.h"
#include "runner/UnitSetup.h"

#include <kernel/Kernel.h>
#include <kerneldevices/DeviceModule.h>

#include <functional>
#include <memory>
#include <string>

namespace sim {

struct SessionOptions {
    unitkernel::ClockMode clock = unitkernel::ClockMode::Virtual;
    PowerOnState powerOn;       // what the scenario's set-up decided
    std::size_t keepLines = 0;  // trace and log lines held (0: all)
    int spinWaitUs = -1;        // KernelConfig::spinWaitUs (-1: the kernel chooses)
    int turnLimitMs = 5000;     // KernelConfig::turnLimitMs (virtual clock; 0: none)
    // Also given every trace line as it is written (`unit run --trace`).
    std::function<void(const std::string&)> traceEcho;
};

class UnitSession {
public:
    // `root` must be a sound unit root (UnitRoot::check()).
    UnitSession(const UnitRoot& root, SessionOptions options);
    ~UnitSession();
    UnitSession(const UnitSession&) = delete;
    UnitSession& operator=(const UnitSession&) = delete;

    unitkernel::Kernel& kernel() { return *kernel_; }
    unitkernel::DeviceModule& devices() { return *devices_; }
    UnitOutput& output() { return output_; }
    // Whether Wardkeep's settings are being saved, from its log.
    const SettingsSaveWatch& settingsSave() const { return settingsSave_; }
    const UnitRoot& root() const { return root_; }
    const UnitConfig& config() const { return config_; }

    // Starts the boot program (Homedeck).
    unitkernel::ProcessId boot(std::string& error);
    // Starts a program by its device path as CreateProcess does; 0 with `error` when it cannot.
    unitkernel::ProcessId start(const std::string& devicePath, const std::string& commandLine, std::string& error);

    // Ends every process of the unit (also done by the destructor).
    void shutdown();

private:
    static UnitConfig loadConfig(const UnitRoot& root);
    unitkernel::KernelConfig kernelConfig(const SessionOptions& options);
    void powerOn(const PowerOnState& state);

    UnitRoot root_;
    UnitConfig config_;
    // Declared before the kernel: the kernel writes to it until it has shut down.
    UnitOutput output_;
    SettingsSaveWatch settingsSave_;
    std::unique_ptr<unitkernel::Kernel> kernel_;
    std::shared_ptr<unitkernel::DeviceModule> devices_;
};

}  // namespace sim
