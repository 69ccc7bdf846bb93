/*
 * Once the window is there, a single timer leads to the start broadcast, and closing leads to the
 * end broadcast followed by Finish. Both carry the configured media code in wParam, so a receiver
 * can tell which kind of program came or went. In between, an antenna request is passed on only
 * under the DMB code, and the level it leaves behind appears in the status lines.
 */
#include "MediaStandin.h"

#include "UnitMessageIds.h"
#include "common/MessageNumbers.h"
#include "standin/ControlMessageTable.h"
#include "standin/PeerMessages.h"

namespace {

const char* MediaName(unsigned code)
{
    switch (code) {
    case standin::MEDIA_AUDIO:
        return "audio";
    case standin::MEDIA_DMB:
        return "DMB";
    case standin::MEDIA_MOVIE:
        return "movie";
    default:
        return "?";
    }
}

}  // namespace

void MediaStandin::OnStarted()
{
    if (!Config().miniTitle.empty()) {
        m_mini = std::make_unique<MiniWindow>();
        if (!m_mini->Create(Config().miniTitle)) {
            Log("cannot create its window \"" + Config().miniTitle + "\"");
            // A failed mini window is not fatal: the object is dropped and the program still
            // announces itself.
            m_mini.reset();
        }
    }
    SetTimer(kAnnounceTimer, Config().announceMs);
}

void MediaStandin::OnRoleTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id != kAnnounceTimer)
        return;
    m_announced = true;
    Broadcast(WM_MEDIA_APP_STARTED, Config().mediaCode, 0);
    Refresh();
}

LRESULT MediaStandin::OnControl(UINT message, WPARAM wParam, LPARAM)
{
    if (message != standin::STANDIN_DMB_ANTENNA)
        return 0;
    if (Config().mediaCode != standin::MEDIA_DMB) {
        Log("ignores STANDIN_DMB_ANTENNA: only the DMB program has an antenna");
        return 0;
    }
    // The member starts at -1, which AddStatusLines takes as no report yet, so a level of 0 is
    // still shown.
    m_antennaLevel = static_cast<long long>(wParam);
    Broadcast(UnitMessageIds::Instance().antennaLevel, wParam, 0);
    Refresh();
    return 1;
}

void MediaStandin::BeginClose()
{
    // The end notice goes out even when the start notice had not yet: whoever started the
    // program (and stopped the TPEG shell for DMB) must learn that it is gone.
    KillTimer(kAnnounceTimer);
    Broadcast(standin::WM_MEDIA_APP_ENDED, Config().mediaCode, Config().endedLParam);
    Finish();
}

void MediaStandin::OnWindowGone()
{
    // The mini window has no parent that would take it along, so it is destroyed here, unless its
    // own WM_CLOSE did so earlier.
    if (m_mini && m_mini->m_hWnd != nullptr)
        m_mini->DestroyWindow();
}

void MediaStandin::AddStatusLines(std::vector<std::string>& lines) const
{
    lines.push_back("media code " + std::to_string(Config().mediaCode) + " (" + MediaName(Config().mediaCode) +
                    ")" + (m_announced ? ", announced" : ", announcing"));
    if (m_antennaLevel >= 0)
        lines.push_back("antenna level " + std::to_string(m_antennaLevel));
}
