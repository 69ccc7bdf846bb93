// The standin program: started by the unit kernel for a program of the unit whose manifest names
// it, it reads the manifest (UNIT_MANIFEST), takes the program's single-instance guard and plays
// the program's role until it is closed.
#pragma once

#include "standin/MessageLabels.h"
#include "standin/StandinConfig.h"

#include <fw/Framework.h>

#include <string>

class StandinApp : public CWinApp {
public:
    StandinApp() : CWinApp("standin") {}

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Exit codes: 0 a normal end (also a second start that gives way to the first), 2 a manifest
    // or start-up problem, 3 a window that could not be made.
    static constexpr int kExitBadManifest = 2;
    static constexpr int kExitNoWindow = 3;

private:
    bool LoadConfig(standin::StandinConfig& config);
    // False when another copy runs: by its mutex (when the manifest names one) or its window.
    bool ClaimSingleInstance(const standin::StandinConfig& config, const std::string& title);
    BOOL Fail(int exitCode, const std::string& message);

    standin::MessageLabels m_labels;
    HANDLE m_mutex = nullptr;
    std::string m_font;
    int m_exitCode = 0;
};
