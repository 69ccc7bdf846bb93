// Homedeck's start-up (the application object's InitInstance and ExitInstance): the single-
// instance rule, the boot sequence that starts Wardkeep and the other resident programs, and
// the main frame.
#pragma once

#include "core/CBootNotice.h"

#include <ce/wintypes.h>

class CConfigInfo;
class CGlobal;
class IStartupSeams;

class CHomedeckStartup {
public:
    CHomedeckStartup(CGlobal& global, CConfigInfo& config) : m_global(global), m_config(config) {}

    // TRUE to keep running; FALSE ends the process at once (a second Homedeck, or no frame).
    BOOL InitInstance(IStartupSeams& app);
    // Releases and closes the single-instance mutex when it was created.
    void ExitInstance();

    HANDLE MutexHandle() const { return m_hMutex; }
    const CBootNotice& BootNotice() const { return m_bootNotice; }

private:
    bool TakeSingleInstanceMutex();
    void StartResidentPrograms();

    CGlobal& m_global;
    CConfigInfo& m_config;
    HANDLE m_hMutex = nullptr;
    CBootNotice m_bootNotice{m_global};
};
