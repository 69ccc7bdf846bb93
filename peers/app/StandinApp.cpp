#include "StandinApp.h"

#include "StandinFactory.h"
#include "UnitMessageIds.h"
#include "standin/CommandArgs.h"
#include "standin/StandinConfigLoader.h"

#include <cstdio>
#include <cstdlib>

namespace {
StandinApp theApp;
}  // namespace

BOOL StandinApp::Fail(int exitCode, const std::string& message)
{
    // The kernel writes a program's stderr to the unit's debug log, and someone who starts the
    // program by hand sees it on the terminal: one line reaches both.
    std::fprintf(stderr, "standin: %s\n", message.c_str());
    m_exitCode = exitCode;
    return FALSE;
}

bool StandinApp::LoadConfig(standin::StandinConfig& config)
{
    const char* manifest = std::getenv("UNIT_MANIFEST");
    if (manifest == nullptr || *manifest == '\0') {
        Fail(kExitBadManifest, "UNIT_MANIFEST is not set; the unit kernel starts this program from a program "
                               "manifest (see peers/README.md)");
        return false;
    }
    standin::StandinConfigResult result = standin::StandinConfigLoader::FromFile(manifest);
    for (const std::string& warning : result.warnings)
        ::OutputDebugString(("standin: " + std::string(manifest) + ": " + warning + "\r\n").c_str());
    if (!result.config) {
        Fail(kExitBadManifest, result.error);
        return false;
    }
    config = std::move(*result.config);
    return true;
}

bool StandinApp::ClaimSingleInstance(const standin::StandinConfig& config, const std::string& title)
{
    if (!config.mutex.empty()) {
        m_mutex = ::CreateMutex(nullptr, FALSE, config.mutex.c_str());
        if (m_mutex != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS)
            return false;
    }
    return ::FindWindow(nullptr, title.c_str()) == nullptr;
}

BOOL StandinApp::InitInstance()
{
    standin::StandinConfig config;
    if (!LoadConfig(config))
        return FALSE;
    standin::CommandArgs args(::GetCommandLine() ? ::GetCommandLine() : "");
    const std::string title = config.TitleFor(args.First());
    if (!ClaimSingleInstance(config, title)) {
        ::OutputDebugString((title + " is already running; this second start exits\r\n").c_str());
        return FALSE;
    }
    UnitMessageIds::Instance().Register(m_labels);
    if (!config.fontPath.empty() && ::AddFontResource(config.fontPath.c_str()) > 0)
        m_font = config.fontPath;

    // A program slow to come up (a busy machine, a large program): others look for its window
    // before it exists.
    if (config.windowDelayMs != 0)
        ::Sleep(config.windowDelayMs);
    StandinFrame* frame = StandinFactory::Create(config, title, std::move(args), m_labels);
    if (!frame->CreateStandin()) {
        // The frame is not deleted here: a window that existed for a moment has already taken
        // its frame with it, and the process ends now anyway.
        return Fail(kExitNoWindow, "cannot create the window \"" + title + "\"");
    }
    m_pMainWnd = frame;
    frame->Start();
    return TRUE;
}

int StandinApp::ExitInstance()
{
    const int code = CWinApp::ExitInstance();
    if (!m_font.empty())
        ::RemoveFontResource(m_font.c_str());
    if (m_mutex != nullptr)
        ::CloseHandle(m_mutex);
    m_mutex = nullptr;
    return m_exitCode != 0 ? m_exitCode : code;
}
