// The unit's devices in the kernel: the registry, the hardware (device I/O library, wave-out
// volume, GPS port), storage cards, change notifications, program start by device path and the
// unit's power (boot and reset). A host adds it once, before the first process starts:
//
//   unitkernel::KernelConfig config;
//   config.unitRoot = root / "device";                  // the device tree
//   config.bootProgram = "\\ResidentFlash\\Homedeck.exe";
//   unitkernel::Kernel kernel(config);
//   auto devices = unitkernel::DeviceModule::install(kernel);   // reads registry.reg
//   devices->hardware().SetGpsPort(7);                  // set-up before boot
//   devices->setRegistryValue("\\Platform\\OS", "ModelName", REG_SZ, ...);
//   devices->boot();                                    // starts the boot program
//   devices->mountCard(unit::CardSlot::UsbDisk);        // wakes the root watchers
//   kernel.runUntilIdle();
//   devices->checkDeviceField("brightness", "10");      // `expect device`
//
// Where the files are (registry.reg, card images, host programs) comes from KernelConfig; see
// its "devices" fields. CreateProcess in every program goes through the module once installed.
//
// Trace lines it writes (besides the kernel's own "start"/"exit"):
//   reg <exe> <key>\<value> = <data>          a registry write ("= -" a deleted value)
//   reg <exe> <key> created | deleted
//   io <exe> <Function> <arguments>           a device I/O library or wave-out call
//   io <exe> PlaySound "<sound>"
//   start failed "<device path>" error=<n>    CreateProcess or boot could not start it
//   change <exe> "<folder>"                   a change notification was signalled
//   card sd|usb in | out                      the host mounted or unmounted a card
//   reset, boot "<device path>"               the unit restarts / starts its boot program
#pragma once

#include "kernel/Kernel.h"
#include "kernel/KernelModule.h"

#include <devices/HardwareState.h>
#include <devices/MountPoints.h>
#include <devices/Registry.h>
#include <devices/StorageCard.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace unitkernel {

class ChangeWatchService;
class HardwareService;
class ProgramService;
class RegistryService;
struct DevicePlaces;

class DeviceModule : public KernelModule {
public:
    // Creates the module, adds it to the kernel, installs the program resolver, powers the
    // hardware on, removes the temporary files a cut left behind (".NAME.part-PID-N",
    // ".NAME.tmp-PID", see LeftoverFiles; also after a reset) and loads the registry.
    static std::shared_ptr<DeviceModule> install(Kernel& kernel);
    ~DeviceModule() override;

    // ---- power ----
    // Starts the boot program (KernelConfig::bootProgram) and returns once it has connected;
    // 0 when there is none or it could not be started (traced and logged).
    ProcessId boot();
    // Restarts the unit as ResetSystem does: every process ends, the hardware powers on again
    // and the boot program starts. It happens at the next scheduling point (runUntilIdle).
    void reset();
    bool resetting() const;
    // Starts a program by its device path as CreateProcess does (the host is its parent) and
    // returns once it has connected; 0 with `error` (ERROR_FILE_NOT_FOUND ...) when it cannot.
    ProcessId startProgram(const std::string& devicePath, const std::string& commandLine,
                           std::uint32_t* error = nullptr);

    // ---- hardware ----
    // Read it (RearCam(), Brightness() ...) and drive what the car decides: SetRearCamera,
    // SetVehicleSpeedKmh(kmh, fix), SetBootloaderVersion, SetSdWriteProtect, SetGpsPort.
    unit::HardwareState& hardware();
    const unit::HardwareState& hardware() const;
    // `expect device FIELD VALUE` (rearcam remocon lcd brightness ... calibrations).
    std::optional<std::string> deviceField(std::string_view name) const;
    unit::DeviceFieldCheck checkDeviceField(std::string_view name, std::string_view expected) const;
    // Remote keys reach the programs only while this holds (SetRemocon; on at power-on).
    bool remoteEnabled() const;

    // ---- storage cards ----
    // Mounts the slot's card image (KernelConfig::sdCardImage / usbDiskImage) or unmounts it,
    // then wakes the watchers of the root at once, in the order their watches were made.
    unit::CardResult mountCard(unit::CardSlot slot);
    unit::CardResult unmountCard(unit::CardSlot slot);
    bool isCardMounted(unit::CardSlot slot) const;

    // ---- registry ----
    // Keys are paths under HKEY_LOCAL_MACHINE ("\Platform\OS"), or start with
    // "HKEY_CURRENT_USER\". Each change is traced with the sender "unit" and saved at once.
    // Results are Win32 codes.
    LONG setRegistryValue(std::string_view key, std::string_view name, DWORD type, const void* data, DWORD size);
    LONG setRegistryDword(std::string_view key, std::string_view name, DWORD value);
    LONG setRegistryString(std::string_view key, std::string_view name, std::string_view text);
    LONG createRegistryKey(std::string_view key);
    LONG deleteRegistryValue(std::string_view key, std::string_view name);
    LONG deleteRegistryKey(std::string_view key);
    // Read access (FindValue, KeyPath ...). After changing it directly, call saveRegistry().
    unit::Registry& registry();
    // Writes registry.reg when something changed since it was last written; false on failure.
    bool saveRegistry();

    // ---- KernelModule ----
    void attach(Kernel& kernel) override;
    void collectEvents(Kernel& kernel) override;
    void processEnded(Kernel& kernel, ProcessId process) override;

private:
    explicit DeviceModule(Kernel& kernel);
    // Wakes watchers of changes the host just made (cards) before anything else runs.
    void collectChanges();
    // Removes the temporary files that an interrupted copy or save left behind (logged).
    void removeLeftovers(bool powerOn);

    Kernel& m_kernel;
    std::unique_ptr<DevicePlaces> m_places;
    std::unique_ptr<RegistryService> m_registry;
    std::unique_ptr<HardwareService> m_hardware;
    std::unique_ptr<ChangeWatchService> m_watches;
    std::unique_ptr<ProgramService> m_programs;
};

}  // namespace unitkernel
