// Homedeck's application object: the framework runs its InitInstance, the message loop and its
// ExitInstance. The start-up itself is the shell core's; the application object supplies the
// steps that belong to the framework (registry key, main frame, image table, showing the frame).
#pragma once

#include "core/IStartupSeams.h"

#include <fw/Framework.h>

class CMainFrame;

class CHomedeckApp final : public CWinApp, public IStartupSeams {
public:
    CHomedeckApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // ---- IStartupSeams ----
    void SetRegistryKey(const char* name) override;
    BOOL CreateMainFrame() override;
    void LoadImageTable() override;
    void ShowMainFrame() override;

private:
    CMainFrame* m_pFrame = nullptr;  // deletes itself once its window is destroyed
};
