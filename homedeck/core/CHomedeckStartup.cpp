/*
 * Runs the boot sequence up to the visible main frame and gives the mutex back at exit.
 * InitInstance takes the mutex before it starts any program, so a second instance launches
 * nothing. The resident programs then start with fixed pauses around them, and the image table
 * loads once the frame exists.
 */
#include "core/CHomedeckStartup.h"

#include "common/AppTypes.h"
#include "common/WindowNames.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"
#include "core/HomedeckPaths.h"
#include "core/IStartupSeams.h"

#include <ce/windows.h>

namespace {
constexpr char kRegistryKey[] = "HX";
constexpr DWORD kAfterWardkeepMs = 300;
constexpr DWORD kBeforeFrameMs = 200;
}  // namespace

BOOL CHomedeckStartup::InitInstance(IStartupSeams& app)
{
    app.SetRegistryKey(kRegistryKey);
    m_global.dwBootTick = GetTickCount();
    if (!TakeSingleInstanceMutex())
        return FALSE;
    StartResidentPrograms();
    if (!app.CreateMainFrame())
        return FALSE;
    app.LoadImageTable();
    m_global.RunApp(APP_TPEGSHELL);
    m_bootNotice.Send();
    m_global.RunApp(APP_WAVESOUND);
    app.ShowMainFrame();
    return TRUE;
}

bool CHomedeckStartup::TakeSingleInstanceMutex()
{
    HANDLE mutex = CreateMutex(nullptr, TRUE, WINDOW_NAME_HOMEDECK);
    // CreateMutex also returns a valid handle when the name exists, so the last error is what
    // reveals a second instance; no other call may come in between.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // A second Homedeck ends here, leaving the first one untouched.
        if (mutex != nullptr)
            CloseHandle(mutex);
        return false;
    }
    m_hMutex = mutex;
    return true;
}

void CHomedeckStartup::StartResidentPrograms()
{
    m_global.RunApp(APP_WARDKEEP);
    Sleep(kAfterWardkeepMs);
    m_global.CheckLimitedFunction();
    if (m_global.bPhoneLinkInstalled == 1)
        m_global.RunApp(APP_PHONELINK_MANAGER);
    m_config.Load();
    m_global.RunApp(APP_TPEGPARSER);
    if (!m_global.FileExists(HomedeckPath::SCREEN_SAVER_FOLDER))
        CreateDirectory(HomedeckPath::SCREEN_SAVER_FOLDER, nullptr);  // fails harmlessly without a card
    Sleep(kBeforeFrameMs);
}

void CHomedeckStartup::ExitInstance()
{
    // A second instance stored no handle, so it does not release the mutex that the first one
    // owns.
    if (m_hMutex == nullptr)
        return;
    ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
}
