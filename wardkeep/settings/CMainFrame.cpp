/*
 * Receives every message of the frame window and passes it to the settings server or to the device
 * object that acts on it. A message takes up to three steps in WindowProc: forwarding to Homedeck,
 * the switch in HandleOutsideMap, then the message map, whose result is the reply. The handlers
 * themselves are thin and keep no state. The server, the volume bar and the key handler work on
 * the frame state that m_server.Frame() supplies, so the server has to exist first.
 */
#include "wardkeep/settings/CMainFrame.h"

#include "common/MessageNumbers.h"
#include "wardkeep/device/CCheckDevice.h"
#include "wardkeep/device/CSendToCar.h"
#include "wardkeep/settings/CRegisteredMessages.h"

namespace {

// Named in both the switch and the map: the switch keeps it from OnNumberedMessage, and the map
// answers it with 0.
constexpr UINT MSG_ACCEPTED_IGNORED = 1533;

}  // namespace

// Members are built in the order of their declaration, not of this list. m_server is declared
// first, so Frame() can be called for m_bar and m_keys, and m_bar exists before m_keys and
// m_camera receive it. Moving the declarations would break this.
CMainFrame::CMainFrame() : m_bar(m_server.Frame()), m_keys(m_server.Frame(), m_bar), m_camera(m_bar)
{
    // The bar is built from the server's frame state and the server needs the bar, so this link
    // can only be made once both exist.
    m_server.AttachVolumeBar(&m_bar);
    m_server.AttachStorageWatch(&g_CCheckDevice);
    // The bar's off-screen buffers live as long as the frame object.
    m_bar.CreateBuffers();
}

CMainFrame::~CMainFrame()
{
    // The body of a destructor runs before the members are destroyed, so the bar is still whole
    // here.
    m_bar.ReleaseBuffers();
}

const MessageMap* CMainFrame::GetMessageMap() const
{
    // Built on the first call and chained to the base class's map. The registered messages are
    // entered by the address of their id, because the ids are known only at run time, after
    // Register() has run.
    static const MessageMap map(CFrameWnd::GetMessageMap(), {
        OnMessage(WM_CREATE, &CMainFrame::OnCreate),
        OnMessage(WM_DESTROY, &CMainFrame::OnDestroy),
        OnMessage(WM_TIMER, &CMainFrame::OnTimer),
        OnMessage(WM_ACTIVATE, &CMainFrame::OnActivate),
        OnMessage(WM_PAINT, &CMainFrame::OnPaint),
        OnMessage(WM_LBUTTONDOWN, &CMainFrame::OnLButtonDown),
        OnMessage(WM_LBUTTONUP, &CMainFrame::OnLButtonUp),
        OnMessage(WM_MOUSEMOVE, &CMainFrame::OnMouseMove),
        OnMessage(WM_REMOCON_KEY, &CMainFrame::OnRemoconKey),
        OnMessage(WM_AVINEVENT, &CMainFrame::OnAvInEvent),
        OnMessage(WM_HARDKEY, &CMainFrame::OnHardKey),
        OnMessage(MSG_ACCEPTED_IGNORED, &CMainFrame::OnIgnored),
        OnMessage(&g_RegisteredMessages.GET_Wardkeep_INFO, &CMainFrame::OnGetInfo),
        OnMessage(&g_RegisteredMessages.SET_Wardkeep_INFO, &CMainFrame::OnSetInfo),
        OnMessage(&g_RegisteredMessages.MMS_MSG_BROADCAST, &CMainFrame::OnMmsMessage),
        OnMessage(&g_RegisteredMessages.GPS_INFO, &CMainFrame::OnGpsInfo),
        OnMessage(&g_RegisteredMessages.NOTIFY_APP_STATE, &CMainFrame::OnNotifyAppState),
        OnMessage(WM_COPYDATA, &CMainFrame::OnCopyData),
    });
    return &map;
}

// A plain window class of its own: no class styles, icon, cursor or brush.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return TRUE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Homedeck sees the platform's device messages before Wardkeep acts on them.
    m_server.ForwardToHomedeck(message, wParam, lParam);
    // Returns nothing, so whatever is done here cannot change the reply or stop the message from
    // reaching the map.
    HandleOutsideMap(message, wParam, lParam);
    // Every message, handled or not, then goes through the map and the default processing.
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// A return here leaves only this switch; WindowProc still carries on with the map.
void CMainFrame::HandleOutsideMap(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_POWER_BTN:
        m_power.OnPowerButton(wParam, lParam);
        return;
    case WM_VOLUMEBAR:
        m_bar.OnVolumeBarMessage(wParam, lParam);
        return;
    case WM_SYSTEM_POWER:
        m_power.OnSystemPower(wParam);
        return;
    case MSG_ACCEPTED_IGNORED:
        return;  // in the map
    // Messages that the map handles later come through here too. WM_TIMER, for example, reaches
    // OnNumberedMessage first and OnTimer afterwards, so acting on it in both places would do the
    // work twice.
    default:
        m_server.OnNumberedMessage(message, wParam, lParam);
        return;
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // -1 makes the window creation fail; the server is then never started on this window.
    if (CFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    m_server.OnCreate(m_hWnd);
    return 0;
}

void CMainFrame::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // The window handle still exists during WM_DESTROY, so the server can use it for its own
    // clean-up.
    m_server.OnDestroy();
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    m_server.OnTimer(id);
    CFrameWnd::OnTimer(id);
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CFrameWnd::OnActivate(state, other, minimized);
    m_server.OnActivate(state);
}

void CMainFrame::OnPaint()
{
    // Constructing CPaintDC validates the update region. Without it Windows would keep sending
    // WM_PAINT, even when the bar has nothing to draw.
    CPaintDC dc(this);
    m_bar.OnPaint(dc.GetSafeHdc());
}

void CMainFrame::OnLButtonDown(UINT, CPoint point)
{
    m_bar.OnLButtonDown(point.x, point.y);
}

void CMainFrame::OnLButtonUp(UINT, CPoint point)
{
    m_bar.OnLButtonUp(point.x, point.y);
}

void CMainFrame::OnMouseMove(UINT, CPoint point)
{
    m_bar.OnMouseMove(point.x, point.y);
}

LRESULT CMainFrame::OnRemoconKey(WPARAM wParam, LPARAM)
{
    return m_keys.Remocon_Process(wParam);
}

LRESULT CMainFrame::OnAvInEvent(WPARAM wParam, LPARAM lParam)
{
    return m_camera.OnAvInEvent(wParam, lParam);
}

LRESULT CMainFrame::OnHardKey(WPARAM wParam, LPARAM)
{
    return m_keys.OnHardKey(wParam);
}

LRESULT CMainFrame::OnIgnored(WPARAM, LPARAM)
{
    return 0;
}

// Shared path of the five registered messages. Map handlers do not receive the message id, so each
// passes its own again. The reply stays 0 unless the server sets result.
LRESULT CMainFrame::Registered(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    m_server.OnRegisteredMessage(message, wParam, lParam, result);
    return result;
}

LRESULT CMainFrame::OnGetInfo(WPARAM wParam, LPARAM lParam)
{
    return Registered(g_RegisteredMessages.GET_Wardkeep_INFO, wParam, lParam);
}

LRESULT CMainFrame::OnSetInfo(WPARAM wParam, LPARAM lParam)
{
    return Registered(g_RegisteredMessages.SET_Wardkeep_INFO, wParam, lParam);
}

LRESULT CMainFrame::OnMmsMessage(WPARAM wParam, LPARAM lParam)
{
    return Registered(g_RegisteredMessages.MMS_MSG_BROADCAST, wParam, lParam);
}

LRESULT CMainFrame::OnGpsInfo(WPARAM wParam, LPARAM lParam)
{
    return Registered(g_RegisteredMessages.GPS_INFO, wParam, lParam);
}

LRESULT CMainFrame::OnNotifyAppState(WPARAM wParam, LPARAM lParam)
{
    return Registered(g_RegisteredMessages.NOTIFY_APP_STATE, wParam, lParam);
}

BOOL CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* record)
{
    const LRESULT result = CSendToCar::MsgProcessing(m_hWnd, record);
    // The framework finishes the message as for any other.
    Default();
    // The sender gets the answer of MsgProcessing; the value returned by Default() is dropped.
    return static_cast<BOOL>(result);
}
