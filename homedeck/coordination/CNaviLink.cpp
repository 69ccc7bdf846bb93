#include "coordination/CNaviLink.h"

#include "coordination/CMainFrame.h"
#include "coordination/CNaviCommandSender.h"
#include "coordination/CPhoneLinkSession.h"
#include "coordination/CVoiceCommands.h"

// The frame's members before this one (its parts) are made already.
CNaviLink::CNaviLink(CMainFrame& frame) : m_link(frame), m_notices(m_link)
{
    m_link.Voice().AttachFrame(&m_link);
    m_link.PhoneLink().AttachFrame(&m_link);
}

CNaviLink::~CNaviLink()
{
    // The session objects outlive the frame: they must not keep a view of it.
    if (m_link.Voice().AttachedFrame() == &m_link)
        m_link.Voice().AttachFrame(nullptr);
    m_link.PhoneLink().AttachFrame(nullptr);
}

LRESULT CNaviLink::OnNaviMessage(WPARAM code, LPARAM value)
{
    return m_notices.OnNaviMessage(code, value);
}

LRESULT CNaviLink::SendMessageToVonu(ULONG_PTR command, DWORD length, const void* payload)
{
    return CNaviCommandSender::SendMessageToVonu(command, length, payload);
}
