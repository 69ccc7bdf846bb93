// FindFirstFile / FindNextFile / FindClose. A pattern is a folder path and a last component that
// may hold the wildcards * and ?; without wildcards the search finds that one entry (so searching
// for "\SDMMC DISK" reports its name as stored and its attributes, 0x110 for a mounted card).
// Matches come sorted by name without regard to case, so runs are reproducible; "." and ".."
// are never reported, nor links that lead out of the unit.
#include "FileHandleTable.h"
#include "UnitFileSystem.h"

#include <devices/DeviceEntry.h>
#include <devices/NameCase.h>
#include <devices/WildcardPattern.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

WIN32_FIND_DATA FindData(const std::string& name, const unit::DeviceEntryInfo& info)
{
    WIN32_FIND_DATA data{};
    data.dwFileAttributes = info.attributes;
    data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime = info.lastWrite;
    data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFFu);
    const std::size_t length = std::min(name.size(), sizeof data.cFileName - 1);
    std::memcpy(data.cFileName, name.data(), length);
    data.cFileName[length] = '\0';
    return data;
}

// Every entry of the folder `devicePath` (resolved to `folder`) whose name matches `pattern`.
std::vector<WIN32_FIND_DATA> MatchFolder(const std::string& devicePath, const unit::ResolvedPath& folder,
                                         const unit::WildcardPattern& pattern)
{
    std::vector<WIN32_FIND_DATA> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder.host, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!pattern.Matches(name))
            continue;
        std::error_code linkError;
        std::optional<unit::DeviceEntryInfo> info;
        if (it->is_symlink(linkError)) {
            // A link is reported only where it may be followed (mount points, links inside the tree).
            const std::optional<unit::ResolvedPath> target = UnitFileSystem::Resolve((devicePath + "\\" + name).c_str());
            if (target && target->exists)
                info = unit::DescribeEntry(target->host, target->mountPoint.has_value());
        } else {
            info = unit::DescribeEntry(it->path(), false);
        }
        if (info)
            matches.push_back(FindData(name, *info));
    }
    std::sort(matches.begin(), matches.end(), [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
        return unit::LessNoCase(a.cFileName, b.cFileName);
    });
    return matches;
}

// The matches of a pattern, or empty with the last error set.
std::optional<std::vector<WIN32_FIND_DATA>> Matches(LPCSTR devicePattern)
{
    const std::string_view pattern(devicePattern);
    const std::size_t slash = pattern.rfind('\\');
    const std::string folderPath(slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash));
    const std::string_view name = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    if (!unit::WildcardPattern::HasWildcards(name)) {
        const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePattern);
        if (!path)
            return std::nullopt;
        const auto info = path->exists ? unit::DescribeEntry(path->host, path->mountPoint.has_value()) : std::nullopt;
        if (!info) {
            UnitFileSystem::SetMissingError(*path);
            return std::nullopt;
        }
        return std::vector<WIN32_FIND_DATA>{FindData(path->name, *info)};
    }
    // The wildcard component is only matched, never walked; it must still be a plausible name.
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    const std::string folderDevicePath = folderPath.empty() ? "\\" : folderPath;
    const std::optional<unit::ResolvedPath> folder = UnitFileSystem::Resolve(folderDevicePath.c_str());
    if (!folder)
        return std::nullopt;
    const auto folderInfo = folder->exists ? unit::DescribeEntry(folder->host, false) : std::nullopt;
    if (!folderInfo || !(folderInfo->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    return MatchFolder(folderPath, *folder, unit::WildcardPattern(name));
}

}  // namespace

HANDLE FindFirstFile(LPCSTR devicePattern, LPWIN32_FIND_DATA findData)
{
    if (!devicePattern || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::optional<std::vector<WIN32_FIND_DATA>> matches = Matches(devicePattern);
    if (!matches)
        return INVALID_HANDLE_VALUE;
    if (matches->empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<FindSearch>();
    search->matches = std::move(*matches);
    search->next = 1;
    *findData = search->matches.front();
    const HANDLE handle = FileHandleTable::Instance().AddSearch(std::move(search));
    if (handle != INVALID_HANDLE_VALUE)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA findData)
{
    const std::shared_ptr<FindSearch> search = FileHandleTable::Instance().Search(find);
    if (!search)
        return UnitFileSystem::Fail(ERROR_INVALID_HANDLE);
    if (!findData)
        return UnitFileSystem::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(search->lock);
    if (search->next >= search->matches.size())
        return UnitFileSystem::Fail(ERROR_NO_MORE_FILES);
    *findData = search->matches[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    return FileHandleTable::Instance().RemoveSearch(find) ? TRUE : UnitFileSystem::Fail(ERROR_INVALID_HANDLE);
}
