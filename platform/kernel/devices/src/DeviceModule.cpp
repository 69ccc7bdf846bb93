/*
 * Joins the registry, hardware, change watches and programs into one kernel module and offers the
 * host the same operations on them that programs reach through requests. Most methods pass
 * straight to one of the four services; the logic kept here is order. attach() registers the
 * handlers, powers the hardware on, clears leftover files and then loads the registry. From then
 * on collectEvents() moves resets, watches and registry saving forward in that order. A reset
 * asked for by a program comes back through the callback given to HardwareService and is carried
 * out by ProgramService.
 */
#include "kerneldevices/DeviceModule.h"

#include "CardMounter.h"
#include "ChangeWatchService.h"
#include "DevicePlaces.h"
#include "HardwareService.h"
#include "ProgramService.h"
#include "RegistryService.h"

#include <ce/winreg.h>
#include <devices/LeftoverFiles.h>

namespace unitkernel {
namespace {

const char* slotWord(unit::CardSlot slot) { return slot == unit::CardSlot::SdCard ? "sd" : "usb"; }

}  // namespace

std::shared_ptr<DeviceModule> DeviceModule::install(Kernel& kernel)
{
    std::shared_ptr<DeviceModule> module(new DeviceModule(kernel));
    // The caller receives the same shared instance that is handed to the kernel here.
    kernel.addModule(module);
    return module;
}

DeviceModule::DeviceModule(Kernel& kernel)
    : m_kernel(kernel), m_places(std::make_unique<DevicePlaces>(DevicePlaces::from(kernel.config())))
{
    // The places are worked out in the initializer list because every service below takes its
    // paths from them.
    m_registry = std::make_unique<RegistryService>(kernel, m_places->registryFile);
    // The callback holds a bare this, which is sound because the hardware service is a member and
    // goes away with the module. It only files a request, so it may be called while a program's
    // request is still being handled.
    m_hardware = std::make_unique<HardwareService>(kernel, m_places->deviceTree, [this] { reset(); });
    m_watches = std::make_unique<ChangeWatchService>(kernel, m_places->deviceTree);
    m_programs = std::make_unique<ProgramService>(kernel, m_places->deviceTree, m_places->programDir);
}

// Defined here, where the service headers are included, because unique_ptr needs the complete
// types to delete them.
DeviceModule::~DeviceModule() = default;

void DeviceModule::attach(Kernel& kernel)
{
    m_registry->registerHandlers();
    m_hardware->registerHandlers();
    m_watches->registerHandlers();
    // The resolver keeps a plain pointer, so the kernel must not resolve programs after this
    // module is gone.
    ProgramService* programs = m_programs.get();
    kernel.setProgramResolver([programs](const std::string& path, std::uint32_t& error) {
        return programs->resolve(path, error);
    });
    m_hardware->state().PowerOn();
    removeLeftovers(true);
    // Loaded after the sweep, so the registry folder has been cleared of leftovers before
    // registry.reg is read.
    m_registry->load();
}

// A cut in the middle of a copy or a save leaves its temporary file beside the target; nothing
// else will ever remove it. At power-on no program runs, so every one found is such a leftover:
// in the device tree, on the cards and (at power-on, not at a reset, when the host may be
// writing its own files there) beside registry.reg.
void DeviceModule::removeLeftovers(bool powerOn)
{
    // One sweep record gathers the results of all places, so removals give a single log line while
    // each problem gets its own.
    unit::LeftoverSweep sweep;
    unit::LeftoverFiles::Sweep(m_places->deviceTree, true, sweep);
    for (unit::CardSlot slot : {unit::CardSlot::SdCard, unit::CardSlot::UsbDisk})
        unit::LeftoverFiles::Sweep(m_places->cardImage(slot), true, sweep);
    if (powerOn)
        unit::LeftoverFiles::Sweep(m_places->registryFile.parent_path(), false, sweep);
    if (!sweep.removed.empty())
        m_kernel.log("kernel", unit::LeftoverFiles::Describe(sweep));
    for (const std::string& problem : sweep.problems)
        m_kernel.log("kernel", "leftover temporary files: " + problem);
}

void DeviceModule::collectEvents(Kernel&)
{
    // Programs go first: finishing a reset deletes leftover files in the device tree, and the
    // watches polled next can then report that in the same pass.
    m_programs->collect();
    m_watches->collect();
    // Whatever the host changed directly through registry() reaches the file too.
    m_registry->commit();
}

void DeviceModule::processEnded(Kernel&, ProcessId process)
{
    // Only these two services keep records per process: open registry keys and change watches.
    m_registry->processEnded(process);
    m_watches->processEnded(process);
}

void DeviceModule::collectChanges() { m_watches->collect(); }

// ---- power ----

ProcessId DeviceModule::boot() { return m_programs->boot(); }

// Files the request and returns; the processes are ended by later work in collectEvents(). The
// lambda runs after the last process has ended and before the boot program is launched again, so
// the new program finds freshly powered hardware and no leftovers.
void DeviceModule::reset()
{
    unit::HardwareState* hardware = &m_hardware->state();
    // Called once every program has ended: what they were writing when killed is left over.
    m_programs->requestReset([this, hardware] {
        hardware->PowerOn();
        removeLeftovers(false);
    });
}

bool DeviceModule::resetting() const { return m_programs->resetting(); }

ProcessId DeviceModule::startProgram(const std::string& devicePath, const std::string& commandLine,
                                     std::uint32_t* error)
{
    // A local code lets the caller pass a null error pointer; otherwise the code is stored on
    // success as well as on failure.
    std::uint32_t code = 0;
    const ProcessId id = m_programs->start(devicePath, commandLine, code);
    if (error)
        *error = code;
    return id;
}

// ---- hardware ----

unit::HardwareState& DeviceModule::hardware() { return m_hardware->state(); }

const unit::HardwareState& DeviceModule::hardware() const { return m_hardware->state(); }

std::optional<std::string> DeviceModule::deviceField(std::string_view name) const
{
    return m_hardware->state().Field(name);
}

unit::DeviceFieldCheck DeviceModule::checkDeviceField(std::string_view name, std::string_view expected) const
{
    return m_hardware->state().CheckField(name, expected);
}

bool DeviceModule::remoteEnabled() const { return m_hardware->state().Remocon() != 0; }

// ---- storage cards ----

unit::CardResult DeviceModule::mountCard(unit::CardSlot slot)
{
    const unit::CardResult result = CardMounter::mount(m_places->deviceTree, slot, m_places->cardImage(slot));
    if (result.ok) {
        m_kernel.trace(std::string("card ") + slotWord(slot) + " in");
        // Polls the watches at once instead of at the next scheduling point, so the trace line for
        // the card comes before whatever the signalled watches set off. A failed mount skips both
        // and is only logged.
        collectChanges();
    } else {
        m_kernel.log("kernel", "card " + std::string(slotWord(slot)) + " in: " + result.error);
    }
    return result;
}

unit::CardResult DeviceModule::unmountCard(unit::CardSlot slot)
{
    const unit::CardResult result = unit::StorageCard::Unmount(m_places->deviceTree, slot);
    if (result.ok) {
        m_kernel.trace(std::string("card ") + slotWord(slot) + " out");
        // Removing a card changes the tree just as inserting one does, so the watches are polled
        // here too.
        collectChanges();
    } else {
        m_kernel.log("kernel", "card " + std::string(slotWord(slot)) + " out: " + result.error);
    }
    return result;
}

bool DeviceModule::isCardMounted(unit::CardSlot slot) const
{
    return unit::StorageCard::IsMounted(m_places->deviceTree, slot);
}

// ---- registry ----

LONG DeviceModule::setRegistryValue(std::string_view key, std::string_view name, DWORD type, const void* data,
                                    DWORD size)
{
    return m_registry->hostSetValue(key, name, type, static_cast<const BYTE*>(data), size);
}

LONG DeviceModule::setRegistryDword(std::string_view key, std::string_view name, DWORD value)
{
    // REG_DWORD data is stored low byte first, whatever the byte order of the host: 0x12345678
    // becomes 78 56 34 12.
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                           static_cast<BYTE>(value >> 24)};
    return setRegistryValue(key, name, REG_DWORD, bytes, sizeof bytes);
}

LONG DeviceModule::setRegistryString(std::string_view key, std::string_view name, std::string_view text)
{
    // The stored size is exactly the length of the text; no terminating zero is added here.
    return setRegistryValue(key, name, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
}

LONG DeviceModule::createRegistryKey(std::string_view key) { return m_registry->hostCreateKey(key); }

LONG DeviceModule::deleteRegistryValue(std::string_view key, std::string_view name)
{
    return m_registry->hostDeleteValue(key, name);
}

LONG DeviceModule::deleteRegistryKey(std::string_view key) { return m_registry->hostDeleteKey(key); }

unit::Registry& DeviceModule::registry() { return m_registry->registry(); }

bool DeviceModule::saveRegistry() { return m_registry->commit(); }

}  // namespace unitkernel
