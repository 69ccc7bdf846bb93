// The process's open files and searches, by handle value (0x40000000 | n). Entries are shared
// pointers so that a thread using a handle keeps its file alive while another thread closes it:
// the descriptor closes when the last user lets go.
#pragma once

#include "FindSearch.h"
#include "OpenFile.h"

#include <ce/winbase.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>

class FileHandleTable {
public:
    static FileHandleTable& Instance();

    // INVALID_HANDLE_VALUE (ERROR_TOO_MANY_OPEN_FILES) when every value is taken.
    HANDLE AddFile(std::shared_ptr<OpenFile> file);
    HANDLE AddSearch(std::shared_ptr<FindSearch> search);
    std::shared_ptr<OpenFile> File(HANDLE handle) const;
    std::shared_ptr<FindSearch> Search(HANDLE handle) const;
    bool RemoveFile(HANDLE handle);
    bool RemoveSearch(HANDLE handle);

    static constexpr std::uint32_t kTag = 0x40000000u;
    static constexpr std::uint32_t kIndexMask = 0x00FFFFFFu;
    static bool HasTag(HANDLE handle);

private:
    using Entry = std::variant<std::shared_ptr<OpenFile>, std::shared_ptr<FindSearch>>;

    HANDLE Add(Entry entry);
    template <typename T>
    std::shared_ptr<T> Get(HANDLE handle) const;
    template <typename T>
    bool Remove(HANDLE handle);

    mutable std::mutex mutex_;
    std::unordered_map<std::uint32_t, Entry> entries_;
    std::uint32_t nextIndex_ = 1;
};
