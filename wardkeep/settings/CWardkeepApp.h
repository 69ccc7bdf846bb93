// Wardkeep's application object: one copy per unit (the mutex "HX_Wardkeep"), the volume-bar
// bitmaps loaded before the hidden frame window is made, the framework's loop from there on.
#pragma once

#include "fw/Framework.h"

class CWardkeepApp : public CWinApp {
public:
    CWardkeepApp() : CWinApp("Wardkeep") {}

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    HANDLE m_hMutex = nullptr;
};
