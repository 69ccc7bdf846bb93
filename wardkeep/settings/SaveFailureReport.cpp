#include "wardkeep/settings/SaveFailureReport.h"

#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/Trace.h"

#include <ce/windows.h>

namespace {

// The folder part of a device path ("\DataStorage" of "\DataStorage\SConfig.cfg"); empty for
// a file in the root.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Why one entry of the path is in the way, or empty when it is not.
std::string EntryProblem(const std::string& path, bool mustBeFolder)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED) {
            return path + " leads out of the unit (a link the file system refuses)";
        }
        if (mustBeFolder) {
            return path + " is missing";
        }
        // In a folder that is there, only a link whose target is gone cannot be looked up.
        return error == ERROR_PATH_NOT_FOUND ? path + " is a link that leads nowhere" : std::string();
    }
    if (mustBeFolder && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return path + " is a file, not a folder";
    }
    if (!mustBeFolder && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return path + " is a folder";
    }
    if (!mustBeFolder && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return path + " is read-only";
    }
    return {};
}

}  // namespace

std::string DescribeSaveFailure(const char* path, DWORD error)
{
    const std::string file(path);
    const std::string folder = FolderOf(file);
    if (!folder.empty()) {
        if (std::string problem = EntryProblem(folder, true); !problem.empty()) {
            return problem;
        }
    }
    if (std::string problem = EntryProblem(file, false); !problem.empty()) {
        return problem;
    }
    return file + " cannot be written (error " + std::to_string(error) + ")";
}

void ReportFailedSave(const char* path, DWORD error)
{
    Global.bSaveFailing = TRUE;
    ColorTrace(TRACE_RED, "settings are not being saved: %s", DescribeSaveFailure(path, error).c_str());
}

void ReportSaveHeld()
{
    if (Global.bSaveFailing) {
        Global.bSaveFailing = FALSE;
        ColorTrace(TRACE_RED, "settings are being saved again");
    }
}
