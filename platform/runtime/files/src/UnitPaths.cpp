#include "UnitFileSystem.h"

#include <ce/unit_paths.h>

#include <cstdio>

std::optional<std::filesystem::path> HostPathForDevicePath(const char* devicePath)
{
    std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return std::nullopt;
    return std::move(path->host);
}

// Stand-in until the runtime core provides the real debug log (its definition replaces this
// one): the line goes to standard error so that nothing is lost in the meantime.
__attribute__((weak)) void UnitDebugLog(const char* text)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
}
