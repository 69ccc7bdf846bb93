// C file streams by device path. Modes as in C: "r", "w", "a", each optionally with '+', and 'b'
// or 't' ('t', text mode, changes nothing: bytes are read and written as they are) and 'x'
// (fail if the file exists), in any order after the first letter.
#include "UnitFileSystem.h"

#include <devices/DeviceEntry.h>

#include <cerrno>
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
        const auto info = unit::DescribeEntry(path->host, false);
        const bool writes = mode[0] != 'r' || hostMode->find('+') != std::string::npos;
        if (!info || (info->attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (writes && (info->attributes & FILE_ATTRIBUTE_READONLY))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    FILE* stream = std::fopen(path->host.c_str(), hostMode->c_str());
    if (!stream)
        UnitFileSystem::FailFromErrno();
    return stream;
}
