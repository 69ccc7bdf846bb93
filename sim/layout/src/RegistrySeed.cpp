/*
 * Writes and reads the few registry entries a laid-out unit starts with: the model name, the phone
 * link key and the GPS port, all under the local machine root. Each writer returns false at its
 * first failing step and leaves the reason in error; seed runs the two setters and then adds the
 * port. The changes stay in the registry object passed in, and saving it to a file is left to the
 * caller.
 */
#include "layout/RegistrySeed.h"

#include <ce/winreg.h>

#include <cstdint>

namespace sim {

namespace {

constexpr std::size_t maxModelBytes = 255;  // Homedeck reads the name into a 256-byte buffer

std::string failure(std::string_view what, LONG code)
{
    return std::string(what) + " failed (error " + std::to_string(code) + ")";
}

unit::Registry::KeyId machine()
{
    return unit::Registry::RootKey(unit::RegistryRoot::LocalMachine);
}

}  // namespace

std::string RegistrySeed::modelProblem(std::string_view model)
{
    if (model.empty()) {
        return "the model name may not be empty";
    }
    // The limit counts bytes, not letters: a Korean name in UTF-8 takes 3 bytes a syllable and so
    // reaches it after 85. The closing zero that setModel adds comes on top.
    if (model.size() > maxModelBytes) {
        return "the model name is longer than " + std::to_string(maxModelBytes) + " bytes";
    }
    for (const char c : model) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast, UTF-8 text
        // would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return "the model name may not hold control characters";
        }
    }
    return {};
}

bool RegistrySeed::setModel(unit::Registry& registry, std::string_view model, std::string& error)
{
    error = modelProblem(model);
    if (!error.empty()) {
        return false;
    }
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    LONG code = registry.CreateKey(machine(), modelKey, &key);
    if (code == ERROR_SUCCESS) {
        // A string_view need not end in a zero, so the name is copied to get one; size + 1 stores
        // that zero with the value.
        const std::string text(model);
        code = registry.SetValue(key, "ModelName", REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
    }
    if (code != ERROR_SUCCESS) {
        error = failure("writing ModelName", code);
        return false;
    }
    return true;
}

// The presence of the key is the whole setting: no value is written under it, and
// phoneLinkInstalled tests only whether it opens.
bool RegistrySeed::setPhoneLink(unit::Registry& registry, bool installed, std::string& error)
{
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    if (installed) {
        const LONG code = registry.CreateKey(machine(), phoneLinkKey, &key);
        if (code != ERROR_SUCCESS) {
            error = failure("creating \\SOFTWARE\\XLK", code);
            return false;
        }
        return true;
    }
    // A key that does not open counts as already removed, so clearing the setting twice succeeds.
    if (registry.OpenKey(machine(), phoneLinkKey, &key) != ERROR_SUCCESS) {
        return true;
    }
    const LONG code = registry.DeleteKey(machine(), phoneLinkKey);
    if (code != ERROR_SUCCESS) {
        error = failure("deleting \\SOFTWARE\\XLK", code);
        return false;
    }
    return true;
}

bool RegistrySeed::seed(unit::Registry& registry, std::string_view model, bool phoneLink, unsigned gpsPort,
                        std::string& error)
{
    // A failure part way leaves the earlier entries in the registry object, so the caller must not
    // save it after a false result.
    if (!setModel(registry, model, error) || !setPhoneLink(registry, phoneLink, error)) {
        return false;
    }
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    LONG code = registry.CreateKey(machine(), gpsKey, &key);
    if (code == ERROR_SUCCESS) {
        const std::uint32_t port = gpsPort;
        // Lowest byte first, whatever the host's own byte order: 300 becomes 2C 01 00 00.
        const BYTE bytes[4] = {static_cast<BYTE>(port), static_cast<BYTE>(port >> 8), static_cast<BYTE>(port >> 16),
                               static_cast<BYTE>(port >> 24)};
        code = registry.SetValue(key, "Index", REG_DWORD, bytes, sizeof bytes);
    }
    if (code != ERROR_SUCCESS) {
        error = failure("writing the GPS port", code);
        return false;
    }
    return true;
}

// A missing key, a missing value and a value that is not a string all give nullopt.
std::optional<std::string> RegistrySeed::model(const unit::Registry& registry)
{
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    if (registry.OpenKey(machine(), modelKey, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const unit::RegistryValue* value = registry.FindValue(key, "ModelName");
    if (value == nullptr || !unit::RegistryValue::IsString(value->type)) {
        return std::nullopt;
    }
    return std::string(value->Text());
}

bool RegistrySeed::phoneLinkInstalled(const unit::Registry& registry)
{
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    return registry.OpenKey(machine(), phoneLinkKey, &key) == ERROR_SUCCESS;
}

}  // namespace sim
