/*
 * Keeps a registry tree in memory under two fixed roots. nodes_ owns each key and finds it by id;
 * the tree itself is linked with plain pointers, so adding or removing a key has to update nodes_
 * and both of the parent's maps together. Callers hold ids, not pointers, and an id whose key was
 * removed is simply not found. Changes raise revision_, while failed calls leave it alone.
 */
#include "devices/Registry.h"

#include "devices/NameCase.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace unit {

// A key. Its sub-keys and values are kept twice: by their folded names (FoldCase), for lookups
// in O(log n), and by a creation number, for enumeration in order of creation and removal in
// O(log n). Folded names compare as plain bytes, in the order LessNoCase gives the names.
struct Registry::Node {
    KeyId id = kNoKey;
    std::string name;
    // Null for the two roots, which is how Remove and KeyPath recognise them.
    Node* parent = nullptr;
    std::size_t depth = 0;
    std::uint64_t order = 0;  // its creation number among its parent's sub-keys
    // Points to nodes that nodes_ owns.
    std::map<std::string, Node*> childByName;
    std::map<std::uint64_t, Node*> children;
    // Only ever counts up, so a new sub-key sorts after the existing ones even when earlier ones
    // were removed.
    std::uint64_t nextChild = 0;
    // Leads from a folded name to the creation number under which `values` holds the entry; both
    // maps must change together.
    std::map<std::string, std::uint64_t> valueByName;
    std::map<std::uint64_t, RegistryValue> values;
    std::uint64_t nextValue = 0;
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
        // Leading, trailing and doubled backslashes are ignored: "\A\\B\" gives A and B.
        if (name.empty())
            continue;
        if (name.size() > Registry::kMaxKeyName || HasControlCharacter(name))
            return false;
        // The names are views into `path`, which must outlive them.
        names.push_back(name);
    }
    return true;
}

}  // namespace

Registry::Registry()
{
    for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
        auto node = std::make_unique<Node>();
        node->id = RootKey(root);
        node->name = RootName(root);
        nodes_[node->id] = std::move(node);
    }
}

Registry::~Registry() = default;
Registry::Registry(Registry&&) noexcept = default;
Registry& Registry::operator=(Registry&&) noexcept = default;

// These two ids are fixed and must never be given out by AddChild through nextId_.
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

// Counts the names without storing them, by the same rule as SplitKeyPath: each step from a
// backslash, or from the start, into a name adds one, so "A\\B\" gives 2.
std::size_t Registry::PathDepth(std::string_view subKey)
{
    std::size_t depth = 0;
    bool inName = false;
    for (char c : subKey) {
        if (c != '\\' && !inName)
            ++depth;
        inName = c != '\\';
    }
    return depth;
}

Registry::Node* Registry::Find(KeyId key) const
{
    const auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : it->second.get();
}

Registry::Node* Registry::Child(const Node* node, std::string_view name)
{
    const auto it = node->childByName.find(FoldCase(name));
    return it == node->childByName.end() ? nullptr : it->second;
}

// The parent must not yet have a child of this name; CreateKey checks that first. The caller's
// spelling is kept in `name`, and only the lookup key is folded.
Registry::Node* Registry::AddChild(Node* parent, std::string_view name)
{
    auto fresh = std::make_unique<Node>();
    Node* child = fresh.get();
    child->id = nextId_++;
    child->name = std::string(name);
    child->parent = parent;
    child->depth = parent->depth + 1;
    child->order = parent->nextChild++;
    parent->childByName.emplace(FoldCase(name), child);
    parent->children.emplace(child->order, child);
    // Moving the unique_ptr leaves the node where it is on the heap, so `child` and the pointers
    // in the parent's maps stay good.
    nodes_.emplace(child->id, std::move(fresh));
    return child;
}

LONG Registry::OpenKey(KeyId parent, std::string_view subKey, KeyId* result) const
{
    Node* node = Find(parent);
    if (!node)
        return ERROR_INVALID_HANDLE;
    std::vector<std::string_view> names;
    if (!result || !SplitKeyPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    // An empty path has no names, so the result is the parent's own id.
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
    // Checked before the path is split, so that a hostile path costs one pass over its bytes.
    if (!result || node->depth + PathDepth(subKey) > kMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string_view> names;
    // The whole path is checked before the first key is made, so a bad name at its end leaves no
    // half-built branch behind.
    if (!SplitKeyPath(subKey, names))
        return ERROR_INVALID_PARAMETER;
    bool isNew = false;
    for (std::string_view name : names) {
        Node* child = Child(node, name);
        if (!child) {
            child = AddChild(node, name);
            isNew = true;
        }
        node = child;
    }
    // One call raises the revision once, however many levels it made.
    if (isNew)
        ++revision_;
    if (created)
        *created = isNew;
    *result = node->id;
    return ERROR_SUCCESS;
}

// Walks the sub-tree with a stack of its own (a key may have hundreds of levels below it), then
// unlinks the key from its parent.
void Registry::Remove(Node* node)
{
    std::vector<Node*> pending;
    for (const auto& [order, child] : node->children)
        pending.push_back(child);
    node->children.clear();
    node->childByName.clear();
    while (!pending.empty()) {
        Node* next = pending.back();
        pending.pop_back();
        // The children are collected first, because erasing `next` frees its maps.
        for (const auto& [order, child] : next->children)
            pending.push_back(child);
        nodes_.erase(next->id);
    }
    // A root has no parent, so it stays, without sub-keys but with its own values. The parent's
    // maps are cleared before the node is erased, since that needs its name and order.
    if (Node* parent = node->parent) {
        parent->childByName.erase(FoldCase(node->name));
        parent->children.erase(node->order);
        nodes_.erase(node->id);
    }
}

LONG Registry::DeleteKey(KeyId parent, std::string_view subKey)
{
    KeyId target = kNoKey;
    std::vector<std::string_view> names;
    // An empty path would mean the parent itself, so it is refused; this also keeps the roots from
    // being deleted. An unknown parent is reported first.
    if (!SplitKeyPath(subKey, names) || names.empty())
        return Find(parent) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE;
    const LONG error = OpenKey(parent, subKey, &target);
    if (error != ERROR_SUCCESS)
        return error;
    // Takes the whole sub-tree along, not only a key without sub-keys.
    Remove(Find(target));
    ++revision_;
    return ERROR_SUCCESS;
}

LONG Registry::SetValue(KeyId key, std::string_view name, DWORD type, const BYTE* data, DWORD size)
{
    Node* node = Find(key);
    if (!node)
        return ERROR_INVALID_HANDLE;
    // A null `data` is accepted only with size 0, and a REG_DWORD must have exactly 4 bytes. All
    // checks come before the copy, so a refused call changes nothing.
    if (name.size() > kMaxValueName || HasControlCharacter(name) || size > kMaxValueData || (!data && size > 0) ||
        (type == REG_DWORD && size != 4))
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes(data, data + size);
    if (RegistryValue::IsString(type)) {
        // A string ends at its first zero; the terminator itself is not stored.
        bytes.erase(std::find(bytes.begin(), bytes.end(), BYTE{0}), bytes.end());
    }
    const auto existing = node->valueByName.find(FoldCase(name));
    if (existing == node->valueByName.end()) {
        const std::uint64_t order = node->nextValue++;
        node->valueByName.emplace(FoldCase(name), order);
        node->values.emplace(order, RegistryValue{std::string(name), type, std::move(bytes)});
    } else {
        // Overwriting keeps the value's place in creation order and the spelling of its first
        // name; only type and data change.
        RegistryValue& value = node->values.at(existing->second);
        value.type = type;
        value.data = std::move(bytes);
    }
    ++revision_;
    return ERROR_SUCCESS;
}

LONG Registry::QueryValue(KeyId key, std::string_view name, DWORD* type, BYTE* data, DWORD* size) const
{
    // Checked apart from the lookup, because FindValue returns null both for an unknown key and
    // for an unknown value.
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
    const auto existing = node->valueByName.find(FoldCase(name));
    if (existing == node->valueByName.end())
        return ERROR_FILE_NOT_FOUND;
    // Goes first, because the number it needs is read through `existing`, which the next erase
    // invalidates.
    node->values.erase(existing->second);
    node->valueByName.erase(existing);
    ++revision_;
    return ERROR_SUCCESS;
}

bool Registry::IsKey(KeyId key) const { return Find(key) != nullptr; }

// The pointer goes into the key's own map: it is good until that value or its key is removed, and
// a later SetValue of the same name changes what it shows.
const RegistryValue* Registry::FindValue(KeyId key, std::string_view name) const
{
    Node* node = Find(key);
    if (!node)
        return nullptr;
    const auto existing = node->valueByName.find(FoldCase(name));
    return existing == node->valueByName.end() ? nullptr : &node->values.at(existing->second);
}

// Returns ids in creation order as a copy, so the caller may delete keys while going through them.
// An unknown key gives an empty list, the same as one without sub-keys.
std::vector<Registry::KeyId> Registry::SubKeys(KeyId key) const
{
    std::vector<KeyId> ids;
    if (const Node* node = Find(key)) {
        ids.reserve(node->children.size());
        for (const auto& [order, child] : node->children)
            ids.push_back(child->id);
    }
    return ids;
}

std::vector<const RegistryValue*> Registry::Values(KeyId key) const
{
    std::vector<const RegistryValue*> values;
    if (const Node* node = Find(key)) {
        values.reserve(node->values.size());
        for (const auto& [order, value] : node->values)
            values.push_back(&value);
    }
    return values;
}

// Follows the folded names, so the order does not depend on when the keys were made.
std::vector<Registry::KeyId> Registry::SubKeysByName(KeyId key) const
{
    std::vector<KeyId> ids;
    if (const Node* node = Find(key)) {
        ids.reserve(node->childByName.size());
        for (const auto& [name, child] : node->childByName)
            ids.push_back(child->id);
    }
    return ids;
}

std::vector<const RegistryValue*> Registry::ValuesByName(KeyId key) const
{
    std::vector<const RegistryValue*> values;
    if (const Node* node = Find(key)) {
        values.reserve(node->valueByName.size());
        for (const auto& [name, order] : node->valueByName)
            values.push_back(&node->values.at(order));
    }
    return values;
}

std::string Registry::KeyName(KeyId key) const
{
    const Node* node = Find(key);
    return node ? node->name : std::string();
}

// Walks up to the root and then joins the names in reverse, each as first spelled:
// "HKEY_LOCAL_MACHINE\Software\App". An unknown key gives an empty string.
std::string Registry::KeyPath(KeyId key) const
{
    std::vector<const Node*> chain;
    for (const Node* node = Find(key); node; node = node->parent)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '\\';
        path += (*it)->name;
    }
    return path;
}

std::size_t Registry::KeyDepth(KeyId key) const
{
    const Node* node = Find(key);
    // 0 stands both for a root and for an unknown key; IsKey tells them apart.
    return node ? node->depth : 0;
}

// Empties both roots but keeps their nodes, so their ids go on working. nextId_ is not set back,
// so ids from before the call do not match keys made later.
void Registry::Clear()
{
    for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
        Node* node = Find(RootKey(root));
        Remove(node);
        // Remove leaves a root's own values in place, so they are cleared here.
        node->values.clear();
        node->valueByName.clear();
    }
    ++revision_;
}

}  // namespace unit
