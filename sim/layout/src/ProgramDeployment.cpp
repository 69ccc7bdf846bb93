#include "layout/ProgramDeployment.h"

#include "devices/ProgramManifest.h"
#include "standin/StandinCatalog.h"

#include <cctype>

namespace sim {

namespace {

constexpr const char* manifestHeader = "# A program of the unit, laid out by `unit init` (refreshed by every run of it).\n";

std::string lowerFileName(const std::string& devicePath)
{
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // taken as the name.
    std::string name = devicePath.substr(devicePath.find_last_of('\\') + 1);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

}  // namespace

bool ProgramDeployment::isPhoneLinkProgram(const std::string& devicePath)
{
    const std::string name = lowerFileName(devicePath);
    return name == "phonelink.exe" || name == "phonelinkmanager.exe";
}

std::vector<DeployedProgram> ProgramDeployment::all()
{
    std::vector<DeployedProgram> programs = {
        {"\\ResidentFlash\\Homedeck.exe",
         std::string(manifestHeader) + "program = homedeck\nname = Homedeck\ntitle = HX_HOMEDECK\nmutex = HX_HOMEDECK\n",
         false},
        {"\\ResidentFlash\\Wardkeep.exe",
         std::string(manifestHeader) + "program = wardkeep\nname = Wardkeep\ntitle = HX_Wardkeep\nmutex = HX_Wardkeep\n",
         false},
    };
    for (const standin::CatalogEntry& entry : standin::StandinCatalog::All()) {
        DeployedProgram program;
        program.devicePath = std::string(entry.devicePath);
        // Every stand-in runs the one stand-in host program.
        const bool namesProgram = !unit::ProgramManifest::Parse(entry.manifest).Program().empty();
        // A catalog manifest that names its own program keeps it; the others get the host
        // program's line ahead of their own text.
        program.manifest = std::string(manifestHeader) + (namesProgram ? "" : "program = standin\n") +
                           std::string(entry.manifest);
        program.phoneLink = isPhoneLinkProgram(program.devicePath);
        programs.push_back(std::move(program));
    }
    return programs;
}

}  // namespace sim
