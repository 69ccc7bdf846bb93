// The unit's programs as `unit init` deploys them: one manifest per executable path of the
// deployment table. Homedeck and Wardkeep run their own host programs; every other program is
// played by the stand-in, whose manifests come from the stand-ins' catalog.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct DeployedProgram {
    std::string devicePath;  // e.g. \ResidentFlash\Apps\Dmb.exe or \SDMMC DISK\Navi\NaviC.exe
    std::string manifest;    // the file's text
    bool phoneLink = false;  // part of the phone-link installation (absent with --no-phonelink)
};

class ProgramDeployment {
public:
    static std::vector<DeployedProgram> all();

private:
    static bool isPhoneLinkProgram(const std::string& devicePath);
};

}  // namespace sim
