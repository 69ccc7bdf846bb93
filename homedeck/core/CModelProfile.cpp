/*
 * Reads the model name from the registry and turns it into settings on the global object and its
 * application table. Run checks for the phone link first, then reads and terminates the name, and
 * ApplyModelName lets CModelTable decide the profile before storing it.
 */
#include "core/CModelProfile.h"

#include "common/AppTypes.h"
#include "core/CGlobal.h"
#include "core/CModelTable.h"
#include "core/ColorTrace.h"
#include "core/HomedeckPaths.h"
#include "core/IShellSeams.h"

#include <ce/windows.h>

namespace {
constexpr int kColourInformation = 32;
constexpr DWORD kModelNameBufferSize = 256;
}  // namespace

int CModelProfile::Run()
{
    DetectPhoneLink();
    HKEY key = nullptr;
    // Without the model key the phone link flag is already set, but ApplyModelName is skipped, and
    // with it PhoneLinkInit and the navigation defaults.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, HomedeckPath::MODEL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    char modelName[kModelNameBufferSize] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof modelName;
    const LONG queried = RegQueryValueEx(key, HomedeckPath::MODEL_VALUE, nullptr, &type,
                                         reinterpret_cast<LPBYTE>(modelName), &size);
    if (queried == ERROR_SUCCESS) {
        // The query replaced the buffer size in size with the bytes returned. A registry string
        // may lack its terminator, so this must come before the name is used as a C string.
        CModelTable::TerminateName(modelName, sizeof modelName, size);
        ApplyModelName(modelName);
    }
    RegCloseKey(key);
    return 1;
}

void CModelProfile::DetectPhoneLink()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, HomedeckPath::PHONELINK_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        m_global.bPhoneLinkInstalled = 1;
        RegCloseKey(key);
    }
}

void CModelProfile::ApplyModelName(const char* modelName)
{
    m_global.bVoiceModel = 0;
    NKDbgPrintf("---------------->>>>>[CGlobal::CheckLimitedFunction()] - %s \r\n", modelName);
    CApplicationTable& table = m_global.ApplicationTable();
    // These defaults stand when no table line matches; in that case nModelClass keeps its earlier
    // value, while bVoiceModel has been reset to 0.
    table.SetNaviExecutable(APP_NAVI_EXE_BUILD_A);
    table.SetNaviManual(APP_NAVI_MANUAL_2D_FILE);
    // The session's events and thread exist whether or not the phone link is installed.
    m_global.Shell().PhoneLinkInit();

    const ModelDecision decision = CModelTable::Decide(modelName);
    for (const ModelLine* line : decision.matched) {
        ColorTrace(kColourInformation, "%s", line->traceText);
        CreateMarkerFile(line->markerFile);
    }
    if (decision.matched.empty())
        return;
    m_global.nModelClass = decision.nModelClass;
    m_global.bVoiceModel = decision.bVoiceModel;
    table.SetNaviExecutable(decision.naviExe);
    table.SetNaviManual(decision.naviManual);
}

void CModelProfile::CreateMarkerFile(const char* path)
{
    // An empty file, created or truncated; a failure is of no consequence to Homedeck.
    if (FILE* marker = _tfopen(path, "wb"))
        std::fclose(marker);
}
