// Programs of the unit by device path: CreateProcess (and the host) name an executable of the
// device tree, a manifest that names the host program (ProgramLocator); the started process gets
// UNIT_MANIFEST with the manifest's host path, and its exe name is the file's name as stored.
// Failures are traced ("start failed ...") and answered with the locator's Windows error.
//
// Power: boot() starts the configured boot program. A reset ends every process, powers the
// hardware on again and starts the boot program anew; unit time does not move on meanwhile
// (the turn is held while each process is reaped), so a reset lands at the same place of every
// run.
#pragma once

#include "kernel/Kernel.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace unitkernel {

class ProgramService {
public:
    ProgramService(Kernel& kernel, std::filesystem::path deviceTree, std::filesystem::path programDir);

    // For Kernel::setProgramResolver.
    std::optional<ResolvedProgram> resolve(const std::string& devicePath, std::uint32_t& error);

    // Host: starts a program and returns once it has connected (or ended); 0 with `error` set
    // when it could not be started.
    ProcessId start(const std::string& devicePath, const std::string& commandLine, std::uint32_t& error);
    ProcessId boot();

    // Asks for a reset; it begins at the next scheduling point. `powerOn` runs when every
    // process has ended, just before the boot program starts again.
    void requestReset(std::function<void()> powerOn);
    bool resetting() const { return m_phase != Phase::None; }
    // Drives a reset in progress (called at every scheduling point).
    void collect();

private:
    enum class Phase { None, Requested, Ending };

    void beginReset();
    void finishReset();
    // Launches without waiting; the turn is held until the process has connected.
    ProcessId launch(const std::string& devicePath, const std::string& commandLine, std::uint32_t& error);

    Kernel& m_kernel;
    std::filesystem::path m_deviceTree;
    std::filesystem::path m_programDir;
    Phase m_phase = Phase::None;
    std::function<void()> m_powerOn;
};

}  // namespace unitkernel
