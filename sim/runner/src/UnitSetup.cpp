/*
 * Carries out a scenario's set-up commands on a unit's root folder before the unit is powered on.
 * apply dispatches on the command type: model, registry, file and card commands change the root at
 * once, while clock, camera and boot version are just remembered in powerOn_. Registry edits load
 * the registry file into memory, change it there and write it back, so a failed edit leaves the
 * file as it was. Methods return false with a reason in `error`.
 */
#include "runner/UnitSetup.h"

#include "devices/RegistryFile.h"
#include "layout/RegistrySeed.h"
#include "runner/DeviceFiles.h"

#include <ce/winreg.h>

namespace sim {

namespace {

// The scenario and the device layer have separate slot enums; anything other than Sd maps to the
// USB disk.
unit::CardSlot slotOf(CardSlot slot) { return slot == CardSlot::Sd ? unit::CardSlot::SdCard : unit::CardSlot::UsbDisk; }

bool loadRegistry(const UnitRoot& root, unit::Registry& registry, std::string& error)
{
    const unit::RegistryLoadResult load = unit::RegistryFile::Load(root.registryFile(), registry);
    if (!load.readable) {
        error = "cannot read the registry " + root.registryFile().string() + ": " + load.error;
        return false;
    }
    return true;
}

bool saveRegistry(const UnitRoot& root, const unit::Registry& registry, std::string& error)
{
    if (!unit::RegistryFile::Save(registry, root.registryFile(), &error)) {
        // Save has put its own reason into `error`; the right-hand side reads that text before the
        // assignment replaces it.
        error = "cannot write the registry " + root.registryFile().string() + ": " + error;
        return false;
    }
    return true;
}

// "HKEY_CURRENT_USER\X" names its hive; any other key lies under HKEY_LOCAL_MACHINE.
std::pair<unit::RegistryRoot, std::string> splitKey(const std::string& key)
{
    std::string_view rest = key;
    // Leading backslashes are dropped first, as they would leave an empty first part that matches
    // no hive. "\HKEY_CURRENT_USER\Software\X" ends up as the current-user hive with "Software\X".
    while (!rest.empty() && rest.front() == '\\') {
        rest.remove_prefix(1);
    }
    // Without a backslash `slash` is npos and substr takes the whole rest, so a key that is just a
    // hive name yields that hive with an empty subkey.
    const std::size_t slash = rest.find('\\');
    const std::string_view first = rest.substr(0, slash);
    if (const auto root = unit::Registry::RootForName(first)) {
        return {*root, slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash + 1))};
    }
    // The first part was no hive name, so it belongs to the path and is kept: "Software\X" stays
    // whole.
    return {unit::RegistryRoot::LocalMachine, std::string(rest)};
}

std::string registryError(const std::string& what, LONG code)
{
    return what + " failed (error " + std::to_string(code) + ")";
}

}  // namespace

// The command types exclude each other, so the order of the tests does not matter. A command of
// any other type is refused with an error.
bool UnitSetup::apply(const ScenarioCommand& command, std::string& error)
{
    if (const auto* c = std::get_if<cmd::Model>(&command)) {
        return model(*c, error);
    }
    if (const auto* c = std::get_if<cmd::Registry>(&command)) {
        return registry(*c, error);
    }
    if (const auto* c = std::get_if<cmd::File>(&command)) {
        return file(*c, error);
    }
    if (const auto* c = std::get_if<cmd::SetupCard>(&command)) {
        return card(*c, error);
    }
    if (const auto* c = std::get_if<cmd::SetupClock>(&command)) {
        powerOn_.clock = c->time;
        return true;
    }
    if (const auto* c = std::get_if<cmd::SetupCamera>(&command)) {
        powerOn_.rearCamera = c->on ? 1 : 0;  // the status; a detail only goes with an event
        return true;
    }
    if (const auto* c = std::get_if<cmd::BootVersion>(&command)) {
        powerOn_.bootVersion = c->version;
        return true;
    }
    error = "not a set-up command";
    return false;
}

bool UnitSetup::model(const cmd::Model& command, std::string& error) const
{
    unit::Registry registry;
    // The && chain stops at the first failure, so the file is written just when both the load and
    // the model change succeeded, and `error` holds the reason of the step that failed.
    return loadRegistry(root_, registry, error) && RegistrySeed::setModel(registry, command.name, error) &&
           saveRegistry(root_, registry, error);
}

bool UnitSetup::registry(const cmd::Registry& command, std::string& error) const
{
    unit::Registry registry;
    if (!loadRegistry(root_, registry, error)) {
        return false;
    }
    const auto [hive, subKey] = splitKey(command.key);
    const unit::Registry::KeyId root = unit::Registry::RootKey(hive);
    // Handled before CreateKey below, which would otherwise create the very key that is to be
    // deleted.
    if (command.action == cmd::Registry::Action::DeleteKey) {
        const LONG code = registry.DeleteKey(root, subKey);
        // Deleting a key that is not there leaves the registry as the scenario wants it.
        if (code != ERROR_SUCCESS && code != ERROR_FILE_NOT_FOUND) {
            error = registryError("deleting the key " + command.key, code);
            return false;
        }
        return saveRegistry(root_, registry, error);
    }
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    if (const LONG code = registry.CreateKey(root, subKey, &key); code != ERROR_SUCCESS) {
        error = registryError("creating the key " + command.key, code);
        return false;
    }
    LONG code = ERROR_SUCCESS;
    switch (command.action) {
    case cmd::Registry::Action::SetDword: {
        const std::uint32_t v = command.dword;
        // The bytes are laid out low byte first whatever the host's own order: 0x12345678 becomes
        // 78 56 34 12.
        const BYTE bytes[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                               static_cast<BYTE>(v >> 24)};
        code = registry.SetValue(key, command.name, REG_DWORD, bytes, 4);
        break;
    }
    case cmd::Registry::Action::SetString:
        // The length is that of the text alone, with no terminating zero counted.
        code = registry.SetValue(key, command.name, REG_SZ, reinterpret_cast<const BYTE*>(command.text.data()),
                                 static_cast<DWORD>(command.text.size()));
        break;
    case cmd::Registry::Action::DeleteValue:
        code = registry.DeleteValue(key, command.name);
        // A value that is already absent counts as deleted, as with keys above.
        code = code == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : code;
        break;
    // Reached by no action that changes a value; DeleteKey has already returned.
    default:
        break;
    }
    // Returning here discards the edited copy, so a key created above does not reach the file
    // either.
    if (code != ERROR_SUCCESS) {
        error = registryError("setting " + command.key + "\\" + command.name, code);
        return false;
    }
    return saveRegistry(root_, registry, error);
}

bool UnitSetup::file(const cmd::File& command, std::string& error) const
{
    const DeviceFiles files(root_.deviceTree());
    // The cases return on their own except Bytes, which leaves the switch for the plain write at
    // the end.
    switch (command.content) {
    case cmd::File::Content::Absent:
        return files.remove(command.path, error);
    case cmd::File::Content::Fifo:
        return files.makeFifo(command.path, error);
    case cmd::File::Content::Folder:
        return files.makeFolder(command.path, error);
    case cmd::File::Content::FolderAbsent:
        return files.removeFolder(command.path, error);
    case cmd::File::Content::ReadOnly:
        return files.makeReadOnly(command.path, error);
    case cmd::File::Content::Link:
        return files.makeLink(command.path, command.bytes, error);
    case cmd::File::Content::Bytes:
        break;
    }
    return files.write(command.path, command.bytes, error);
}

bool UnitSetup::card(const cmd::SetupCard& command, std::string& error) const
{
    const unit::CardSlot slot = slotOf(command.slot);
    // A card already in the wanted state is a success, so repeating the command does no work and
    // raises no error.
    if (root_.isCardIn(slot) == command.inserted) {
        return true;
    }
    return command.inserted ? root_.insertCard(slot, error) : root_.removeCard(slot, error);
}

}  // namespace sim
