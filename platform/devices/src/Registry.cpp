#include "devices/Registry.h"

#include "devices/NameCase.h"

#include <algorithm>
#include <cstring>

namespace unit {

struct Registry::Node {
    KeyId id = kNoKey;
    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<RegistryValue> values;
};

namespace {

bool HasControlCharacter(std::string_view name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Splits a sub-key path into its names; false when one of them is not a valid key name.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& names)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        if (name.size() > Registry::kMaxKeyName || HasControlCharacter(name))
            return false;
        names.push_back(name);
    }
    return true;
}

std::vector<RegistryValue>::iterator FindValueIn(std::vector<RegistryValue>& values, std::string_view name)
{
    return std::find_if(values.begin(), values.end(),
                        [&](const RegistryValue& value) { return EqualsNoCase(value.name, name); });
}

const std::vector<RegistryValue> kNoValues;

}  // namespace

Registry::Registry()
{
    for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
        auto node = std::make_unique<Node>();
        node->id = RootKey(root);
        node->name = RootName(root);
        nodes_[node->id] = node.get();
        roots_[static_cast<int>(root)] = std::move(node);
    }
}

Registry::~Registry() = default;
Registry::Registry(Registry&&) noexcept = default;
Registry& Registry::operator=(Registry&&) noexcept = default;

Registry::KeyId Registry::RootKey(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? 1 : 2; }

const char* Registry::RootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::optional<RegistryRoot> Registry::RootForName(std::string_view name)
{
    if (EqualsNoCase(name, "HKEY_LOCAL_MACHINE") || EqualsNoCase(name, "HKLM"))
        return RegistryRoot::LocalMachine;
    if (EqualsNoCase(name, "HKEY_CURRENT_USER") || EqualsNoCase(name, "HKCU"))
        return RegistryRoot::CurrentUser;
    return std::nullopt;
}

std::optional<RegistryRoot> Registry::RootForHandle(HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE)
        return RegistryRoot::LocalMachine;
    if (key == HKEY_CURRENT_USER)
        return RegistryRoot::CurrentUser;
    return std::nullopt;
}

Registry::Node* Registry::Find(KeyId key) const
{
    const auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : it->second;
}

Registry::Node* Registry::Child(const Node* node, std::string_view name)
{
    for (const auto& child : node->children) {
        if (EqualsNoCase(child->name, name))
            return child.get();
    }
    return nullptr;
}

LONG Registry::OpenKey(KeyId parent, std::string_view subKey, KeyId* result) const
{
    Node* node = Find(parent);
    if (!node)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string_view> names;
    if (!result || !SplitKeyPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    for (std::string_view name : names) {
        node = Child(node, name);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
    }
    *result = node->id;
    return ERROR_SUCCESS;
}

LONG Registry::CreateKey(KeyId parent, std::string_view subKey, KeyId* result, bool* created)
{
    Node* node = Find(parent);
    if (!node)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string_view> names;
    if (!result || !SplitKeyPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    bool isNew = false;
    for (std::string_view name : names) {
        Node* child = Child(node, name);
        if (!child) {
            auto fresh = std::make_unique<Node>();
            fresh->id = nextId_++;
            fresh->name = std::string(name);
            fresh->parent = node;
            child = fresh.get();
            nodes_[child->id] = child;
            node->children.push_back(std::move(fresh));
            isNew = true;
        }
        node = child;
    }
    if (isNew)
        ++revision_;
    if (created)
        *created = isNew;
    *result = node->id;
    return ERROR_SUCCESS;
}

void Registry::Forget(Node* node)
{
    for (const auto& child : node->children)
        Forget(child.get());
    nodes_.erase(node->id);
}

LONG Registry::DeleteKey(KeyId parent, std::string_view subKey)
{
    KeyId target = kNoKey;
    std::vector<std::string_view> names;
    if (!SplitKeyPath(subKey, names) || names.empty())
        return Find(parent) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE;
    const LONG error = OpenKey(parent, subKey, &target);
    if (error != ERROR_SUCCESS)
        return error;
    Node* node = Find(target);
    Forget(node);
    auto& siblings = node->parent->children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == node; }));
    ++revision_;
    return ERROR_SUCCESS;
}

LONG Registry::SetValue(KeyId key, std::string_view name, DWORD type, const BYTE* data, DWORD size)
{
    Node* node = Find(key);
    if (!node)
        return ERROR_INVALID_HANDLE;
    if (name.size() > kMaxValueName || HasControlCharacter(name) || size > kMaxValueData || (!data && size > 0) ||
        (type == REG_DWORD && size != 4))
        return ERROR_INVALID_PARAMETER;
    RegistryValue value{std::string(name), type, std::vector<BYTE>(data, data + size)};
    if (RegistryValue::IsString(type)) {
        // A string ends at its first zero; the terminator itself is not stored.
        const auto zero = std::find(value.data.begin(), value.data.end(), BYTE{0});
        value.data.erase(zero, value.data.end());
    }
    auto existing = FindValueIn(node->values, name);
    if (existing == node->values.end()) {
        node->values.push_back(std::move(value));
    } else {
        existing->type = value.type;
        existing->data = std::move(value.data);
    }
    ++revision_;
    return ERROR_SUCCESS;
}

LONG Registry::QueryValue(KeyId key, std::string_view name, DWORD* type, BYTE* data, DWORD* size) const
{
    if (!Find(key))
        return ERROR_INVALID_HANDLE;
    const RegistryValue* value = FindValue(key, name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return CopyValueOut(*value, type, data, size);
}

LONG Registry::DeleteValue(KeyId key, std::string_view name)
{
    Node* node = Find(key);
    if (!node)
        return ERROR_INVALID_HANDLE;
    auto existing = FindValueIn(node->values, name);
    if (existing == node->values.end())
        return ERROR_FILE_NOT_FOUND;
    node->values.erase(existing);
    ++revision_;
    return ERROR_SUCCESS;
}

bool Registry::IsKey(KeyId key) const { return Find(key) != nullptr; }

const RegistryValue* Registry::FindValue(KeyId key, std::string_view name) const
{
    Node* node = Find(key);
    if (!node)
        return nullptr;
    auto existing = FindValueIn(node->values, name);
    return existing == node->values.end() ? nullptr : &*existing;
}

std::vector<Registry::KeyId> Registry::SubKeys(KeyId key) const
{
    std::vector<KeyId> ids;
    if (const Node* node = Find(key)) {
        for (const auto& child : node->children)
            ids.push_back(child->id);
    }
    return ids;
}

const std::vector<RegistryValue>& Registry::Values(KeyId key) const
{
    const Node* node = Find(key);
    return node ? node->values : kNoValues;
}

std::string Registry::KeyName(KeyId key) const
{
    const Node* node = Find(key);
    return node ? node->name : std::string();
}

std::string Registry::KeyPath(KeyId key) const
{
    std::string path;
    for (const Node* node = Find(key); node; node = node->parent)
        path = node->parent ? "\\" + node->name + path : node->name + path;
    return path;
}

void Registry::Clear()
{
    for (auto& root : roots_) {
        for (const auto& child : root->children)
            Forget(child.get());
        root->children.clear();
        root->values.clear();
    }
    ++revision_;
}

}  // namespace unit
