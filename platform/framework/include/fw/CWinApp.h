#pragma once

#include <ce/windows.h>

#include <string>

class CWnd;

// The program's one application object, a static global. The framework's entry point runs
// InitInstance (FALSE ends the program), the message loop until the main window is destroyed,
// then ExitInstance, whose result is the exit code.
class CWinApp {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    // Called when the message queue is empty; return TRUE for more idle calls.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Recorded for completeness; nothing in the unit reads it.
    void SetRegistryKey(LPCSTR key);
    const std::string& GetRegistryKey() const { return m_registryKey; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    std::string m_appName;

private:
    std::string m_registryKey;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The framework's entry point; a program's main() returns its result.
int AfxWinMain(int argc, char** argv);
