// The entry point of a program built on the framework, on desktop Windows. The unit's kernel
// starts a program from its manifest and names the manifest in UNIT_MANIFEST; on Windows the
// program is its own .exe and its manifest, when it has one, lies beside it as "<file>.exe.unit"
// (e.g. "Dmb.exe.unit" beside the stand-in copied to "Dmb.exe"). The variable is set for this
// process only, so a program it starts finds its own.
#include "fw/CWinApp.h"

#include <string>

namespace {

void NameOwnManifest()
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string manifest = std::string(path, length) + ".unit";
    const bool present = length > 0 && ::GetFileAttributesA(manifest.c_str()) != INVALID_FILE_ATTRIBUTES;
    ::SetEnvironmentVariableA("UNIT_MANIFEST", present ? manifest.c_str() : nullptr);
    _putenv_s("UNIT_MANIFEST", present ? manifest.c_str() : "");
}

}  // namespace

int main(int argc, char** argv)
{
    NameOwnManifest();
    return AfxWinMain(argc, argv);
}
