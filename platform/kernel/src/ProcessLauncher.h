// Starts a host program as a unit process: fork + exec with the unit's environment, stdout and
// stderr on a pipe the kernel reads, a pidfd for its end, and death with the kernel host.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace unitkernel {

struct LaunchedProcess {
    int hostPid = -1;
    int pidfd = -1;
    int outputFd = -1;  // read end of the child's stdout+stderr (non-blocking)
};

class ProcessLauncher {
public:
    // Returns false with errno-style `error` text when the program could not be executed; the
    // Windows error code is set in winError (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED ...).
    static bool launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment, LaunchedProcess& out,
                       std::string& error, unsigned& winError);
    // A random secret of 32 hex digits.
    static std::string makeToken();
};

}  // namespace unitkernel
