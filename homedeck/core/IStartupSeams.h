// The steps of Homedeck's start-up that belong to the application object and the main frame
// rather than to the core: the application object implements it for CHomedeckStartup.
#pragma once

#include <ce/wintypes.h>

class IStartupSeams {
public:
    virtual ~IStartupSeams() = default;

    // The framework's registry key name.
    virtual void SetRegistryKey(const char* name) = 0;
    // Allocates and constructs the main frame; FALSE ends the program.
    virtual BOOL CreateMainFrame() = 0;
    // Loads the 66 images of the image table.
    virtual void LoadImageTable() = 0;
    // Makes the frame the main window, creates it from its resource, shows and updates it.
    virtual void ShowMainFrame() = 0;
};
