// The unit's registry: two trees, HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, held in memory.
//
// - Key and value names are compared without regard to case; a key or value keeps the case it
//   was first created with.
// - A sub-key path is backslash-separated; leading, trailing and repeated backslashes are
//   ignored, so "\Platform\OS" and "Platform\OS" are the same key.
// - Keys are addressed by KeyId, a number that stays valid until the key is deleted (the kernel
//   maps its HKEY handles onto these). Operations on a deleted key fail with
//   ERROR_INVALID_HANDLE.
// - RegDeleteKey follows Windows CE: it deletes the key together with all its sub-keys and
//   values (desktop Windows refuses a key that has sub-keys).
// - Names may not hold control characters (they could not be written to registry.reg), key
//   names are at most 255 bytes, value names at most 16383, value data at most 1 MiB.
// - A key lies at most 512 levels below its root, as in desktop Windows: creating a deeper key
//   fails with ERROR_INVALID_PARAMETER and creates nothing.
// - Sub-keys and values are found through ordered indexes, and nothing walks the tree by
//   recursion, so a registry of any shape the file can hold loads, saves and is destroyed in
//   O(n log n) time and constant stack.
// Results are Win32 error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ...).
#pragma once

#include "devices/RegistryValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace unit {

enum class RegistryRoot { LocalMachine, CurrentUser };

class Registry {
public:
    using KeyId = std::uint32_t;
    static constexpr KeyId kNoKey = 0;
    static constexpr std::size_t kMaxKeyName = 255;
    static constexpr std::size_t kMaxValueName = 16383;
    static constexpr std::size_t kMaxValueData = 1u << 20;
    static constexpr std::size_t kMaxKeyDepth = 512;

    Registry();
    ~Registry();
    Registry(Registry&&) noexcept;
    Registry& operator=(Registry&&) noexcept;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    static KeyId RootKey(RegistryRoot root);
    // "HKEY_LOCAL_MACHINE" / "HKLM", "HKEY_CURRENT_USER" / "HKCU" (without regard to case).
    static std::optional<RegistryRoot> RootForName(std::string_view name);
    static const char* RootName(RegistryRoot root);
    // The root of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER as an HKEY value.
    static std::optional<RegistryRoot> RootForHandle(HKEY key);
    // The number of key names in a sub-key path ("\A\B\" has 2).
    static std::size_t PathDepth(std::string_view subKey);

    LONG OpenKey(KeyId parent, std::string_view subKey, KeyId* result) const;
    // `created` (optional) tells whether the key was new.
    LONG CreateKey(KeyId parent, std::string_view subKey, KeyId* result, bool* created = nullptr);
    LONG DeleteKey(KeyId parent, std::string_view subKey);
    LONG SetValue(KeyId key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
    // RegQueryValueEx on one value; see CopyValueOut for the buffer rules.
    LONG QueryValue(KeyId key, std::string_view name, DWORD* type, BYTE* data, DWORD* size) const;
    LONG DeleteValue(KeyId key, std::string_view name);

    bool IsKey(KeyId key) const;
    const RegistryValue* FindValue(KeyId key, std::string_view name) const;
    std::vector<KeyId> SubKeys(KeyId key) const;              // in order of creation
    std::vector<const RegistryValue*> Values(KeyId key) const;  // in order of creation
    // In the order of their names without regard to case (LessNoCase), as registry.reg lists them.
    std::vector<KeyId> SubKeysByName(KeyId key) const;
    std::vector<const RegistryValue*> ValuesByName(KeyId key) const;
    std::string KeyName(KeyId key) const;                     // "OS"; "HKEY_LOCAL_MACHINE" for a root
    std::string KeyPath(KeyId key) const;                     // "HKEY_LOCAL_MACHINE\Platform\OS"
    std::size_t KeyDepth(KeyId key) const;                    // 0 for a root
    // Grows with every change, so the owner knows when the registry must be saved again.
    std::uint64_t Revision() const { return revision_; }
    // Removes every key and value (the two roots stay).
    void Clear();

private:
    struct Node;

    Node* Find(KeyId key) const;
    static Node* Child(const Node* node, std::string_view name);
    Node* AddChild(Node* parent, std::string_view name);
    // Removes the key and everything below it (the roots only lose their contents).
    void Remove(Node* node);

    // Every key, the roots included, is owned here: destroying the registry never recurses.
    std::unordered_map<KeyId, std::unique_ptr<Node>> nodes_;
    KeyId nextId_ = 3;
    std::uint64_t revision_ = 0;
};

}  // namespace unit
