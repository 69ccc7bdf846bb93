/*
 * Hands out numeric handles for shared files and searches kept in one mutex-guarded map, and turns
 * them back into pointers. Both kinds draw on one index sequence, so a handle stands for one kind
 * at a time and a request for the other kind fails. Lookups return their own shared pointer, which
 * outlives a concurrent removal. A failed add sets the last error; failed lookups and removals
 * leave that to the caller.
 */
#include "FileHandleTable.h"

namespace {

// Drops the tag bits, so HasTag must be checked first: a plain 5 would otherwise find the entry of
// 0x40000005.
std::uint32_t IndexOf(HANDLE handle)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)) & FileHandleTable::kIndexMask;
}

}  // namespace

FileHandleTable& FileHandleTable::Instance()
{
    // Never destroyed: handles may still be closed by static destructors at process exit.
    static FileHandleTable* table = new FileHandleTable;
    return *table;
}

bool FileHandleTable::HasTag(HANDLE handle)
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Every bit outside the index must equal the tag, so 0x41000005 is refused, as is the bare
    // 0x40000000.
    return (value & ~static_cast<std::uintptr_t>(kIndexMask)) == kTag && (value & kIndexMask) != 0;
}

HANDLE FileHandleTable::Add(Entry entry)
{
    std::lock_guard lock(mutex_);
    // Values are not reused at once, so a stale handle rarely hits a newer file.
    for (std::uint32_t tries = 0; tries < kIndexMask; ++tries) {
        const std::uint32_t index = nextIndex_;
        // Wraps from 0x00FFFFFF to 1, because HasTag rejects index 0.
        nextIndex_ = nextIndex_ == kIndexMask ? 1 : nextIndex_ + 1;
        // An index still in use makes emplace fail without touching its entry, and the loop tries
        // the next.
        if (entries_.emplace(index, entry).second)
            return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(kTag | index));
    }
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
}

HANDLE FileHandleTable::AddFile(std::shared_ptr<OpenFile> file) { return Add(std::move(file)); }

HANDLE FileHandleTable::AddSearch(std::shared_ptr<FindSearch> search) { return Add(std::move(search)); }

template <typename T>
std::shared_ptr<T> FileHandleTable::Get(HANDLE handle) const
{
    if (!HasTag(handle))
        return nullptr;
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(IndexOf(handle));
    if (it == entries_.end())
        return nullptr;
    const auto* entry = std::get_if<std::shared_ptr<T>>(&it->second);
    return entry ? *entry : nullptr;
}

template <typename T>
bool FileHandleTable::Remove(HANDLE handle)
{
    std::shared_ptr<T> released;  // let go outside the lock: closing a descriptor may block
    {
        std::lock_guard lock(mutex_);
        const auto it = HasTag(handle) ? entries_.find(IndexOf(handle)) : entries_.end();
        if (it == entries_.end() || !std::holds_alternative<std::shared_ptr<T>>(it->second))
            return false;
        released = std::get<std::shared_ptr<T>>(it->second);
        entries_.erase(it);
    }
    return true;
}

std::shared_ptr<OpenFile> FileHandleTable::File(HANDLE handle) const { return Get<OpenFile>(handle); }

std::shared_ptr<FindSearch> FileHandleTable::Search(HANDLE handle) const { return Get<FindSearch>(handle); }

bool FileHandleTable::RemoveFile(HANDLE handle) { return Remove<OpenFile>(handle); }

bool FileHandleTable::RemoveSearch(HANDLE handle) { return Remove<FindSearch>(handle); }
