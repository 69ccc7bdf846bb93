// C file streams by device path. Modes as in C: "r", "w", "a", each optionally with '+', and 'b'
// or 't' ('t', text mode, changes nothing: bytes are read and written as they are) and 'x'
// (fail if the file exists), in any order after the first letter.
#include "UnitFileSystem.h"

#include <devices/DeviceEntry.h>
#include <devices/RegularFile.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <optional>
#include <string>

namespace {

// The host fopen mode for a CE one; empty when the mode is not valid.
std::optional<std::string> HostMode(LPCSTR mode)
{
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return std::nullopt;
    bool plus = false, exclusive = false;
    for (const char* c = mode + 1; *c; ++c) {
        if (*c == '+')
            plus = true;
        else if (*c == 'x' && mode[0] == 'w')
            exclusive = true;
        else if (*c != 'b' && *c != 't')
            return std::nullopt;
    }
    std::string host(1, mode[0]);
    if (plus)
        host += '+';
    if (exclusive)
        host += 'x';
    return host + "e";  // close-on-exec: a started program must not inherit the stream
}

// The open(2) flags of a host fopen mode ("r", "w+", "ax" ...).
int OpenFlags(const std::string& hostMode)
{
    const bool plus = hostMode.find('+') != std::string::npos;
    int flags = plus ? O_RDWR : (hostMode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (hostMode[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    if (hostMode[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    if (hostMode.find('x') != std::string::npos)
        flags |= O_EXCL;
    return flags;
}

// The stream over a descriptor opened as `hostMode` asks ('x' and 'e' are the open's business).
std::string StreamMode(const std::string& hostMode)
{
    std::string mode;
    for (const char c : hostMode)
        if (c != 'x' && c != 'e')
            mode += c;
    return mode;
}

}  // namespace

FILE* _tfopen(LPCSTR devicePath, LPCSTR mode)
{
    const std::optional<std::string> hostMode = HostMode(mode);
    if (!hostMode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return nullptr;
    if (!path->exists && (mode[0] == 'r' || !path->parentExists)) {
        UnitFileSystem::SetMissingError(*path);
        return nullptr;
    }
    if (path->exists) {
        if (const std::string special = unit::RegularFile::SpecialKind(path->host, false); !special.empty()) {
            UnitFileSystem::RefuseSpecial(devicePath, special);
            return nullptr;
        }
        const auto info = unit::DescribeEntry(path->host, false);
        const bool writes = mode[0] != 'r' || hostMode->find('+') != std::string::npos;
        if (!info || (info->attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (writes && (info->attributes & FILE_ATTRIBUTE_READONLY))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    // Through a descriptor that is known to be a file's: a pipe put at the path must not block.
    const unit::RegularOpen opened = unit::RegularFile::Open(path->host, OpenFlags(*hostMode), 0666);
    if (!opened.special.empty()) {
        UnitFileSystem::RefuseSpecial(devicePath, opened.special);
        return nullptr;
    }
    if (!opened.ok()) {
        SetLastError(opened.error == ELOOP ? ERROR_ACCESS_DENIED : UnitFileSystem::ErrorFromErrno(opened.error));
        return nullptr;
    }
    FILE* stream = ::fdopen(opened.fd, StreamMode(*hostMode).c_str());
    if (!stream) {
        UnitFileSystem::FailFromErrno();
        ::close(opened.fd);
    }
    return stream;
}
