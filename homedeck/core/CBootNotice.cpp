/*
 * Posts the boot-done message as soon as Wardkeep's window can be found. Send tries once and
 * otherwise arms a thread timer, whose ticks reach the waiting object through g_pendingNotice and
 * OnRetry. The thread that called Send must pump messages for those ticks to arrive. Stop ends the
 * wait on success, on running out of retries and on destruction.
 */
#include "core/CBootNotice.h"

#include "common/WardkeepItems.h"
#include "core/CGlobal.h"

namespace {
// A thread timer's procedure has no context of its own; there is one notice per process.
CBootNotice* g_pendingNotice = nullptr;
}  // namespace

CBootNotice::~CBootNotice()
{
    Stop();
}

void CBootNotice::Send()
{
    // With a wait already running, another Send neither arms a second timer nor resets the retry
    // count.
    if (TryPost() || m_timer != 0)
        return;
    m_timer = SetTimer(nullptr, 0, kRetryMs, &CBootNotice::OnRetry);
    if (m_timer == 0) {
        OutputDebugString("Homedeck: no timer to wait for Wardkeep's window; the boot notice is lost\r\n");
        return;
    }
    m_retriesLeft = kRetries;
    g_pendingNotice = this;
    OutputDebugString("Homedeck: Wardkeep's window is not there yet; the boot notice waits for it\r\n");
}

bool CBootNotice::TryPost()
{
    if (m_global.FindWardkeepWindow() == nullptr)
        return false;
    m_global.PostWardkeep(WKT_S_BootingDone, 0);
    return true;
}

void CALLBACK CBootNotice::OnRetry(HWND, UINT, UINT_PTR id, DWORD)
{
    // Ignores a tick whose timer is no longer the pending one.
    if (g_pendingNotice != nullptr && g_pendingNotice->m_timer == id)
        g_pendingNotice->Retry();
}

void CBootNotice::Retry()
{
    if (TryPost()) {
        Stop();
        return;
    }
    if (--m_retriesLeft > 0)
        return;
    Stop();
    OutputDebugString("Homedeck: Wardkeep's window did not appear within 10 s; the boot notice is lost\r\n");
}

void CBootNotice::Stop()
{
    if (m_timer != 0)
        KillTimer(nullptr, m_timer);
    m_timer = 0;
    if (g_pendingNotice == this)
        g_pendingNotice = nullptr;
}
