/*
 * Finds the host program that stands behind a device path. The path is resolved under the unit's
 * root to a manifest file, the manifest is loaded, and the program it names is looked up in
 * programFolder. The first step that fails ends the search with a Win32 error code and a reason.
 */
#include "devices/ProgramLocator.h"

#include "devices/DevicePath.h"

namespace unit {
namespace {

LocatedProgram Fail(DWORD error, std::string reason)
{
    LocatedProgram located;
    located.error = error;
    located.reason = std::move(reason);
    return located;
}

DWORD ErrorForRefusal(PathRefusal refusal)
{
    switch (refusal) {
    case PathRefusal::InvalidName:
        return ERROR_INVALID_NAME;
    case PathRefusal::BrokenLink:
    case PathRefusal::NoRoot:
        return ERROR_PATH_NOT_FOUND;
    // Refusals not listed above, an escape from the root among them, count as access denied.
    default:
        return ERROR_ACCESS_DENIED;
    }
}

}  // namespace

LocatedProgram ProgramLocator::Locate(const std::filesystem::path& unitRoot,
                                      const std::filesystem::path& programFolder, std::string_view devicePath)
{
    const PathResolution resolution = DevicePath(unitRoot).Resolve(devicePath);
    if (!resolution.ok()) {
        LocatedProgram refused = Fail(ErrorForRefusal(resolution.refusal), "refused: " + resolution.reason);
        refused.refusedEscape = resolution.refusal == PathRefusal::Escape;
        return refused;
    }
    const ResolvedPath& path = resolution.path;
    // As in Win32, a missing file in an existing folder differs from a missing folder.
    if (!path.exists)
        return Fail(path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND, "no such file");
    std::error_code ec;
    if (std::filesystem::is_directory(path.host, ec))
        return Fail(ERROR_ACCESS_DENIED, "a folder, not a program");
    LocatedProgram located;
    const ManifestLoad load = ProgramManifest::Load(path.host, located.manifest);
    if (load.status != ManifestLoad::Status::Loaded)
        return Fail(ERROR_ACCESS_DENIED, load.error);
    // Parse accepts a manifest with a missing or unsuitable program name, so that case is caught
    // here.
    const std::optional<std::filesystem::path> program = located.manifest.ProgramPath(programFolder);
    if (!program)
        return Fail(ERROR_BAD_EXE_FORMAT, "the manifest names no runnable program");
    if (!std::filesystem::is_regular_file(*program, ec))
        return Fail(ERROR_FILE_NOT_FOUND, "the host program " + program->string() + " is missing");
    // The name comes from the device path, not from the host program that is run in its place.
    located.exeName = path.name;
    located.hostProgram = *program;
    return located;
}

}  // namespace unit
