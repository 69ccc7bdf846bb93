/*
 * Runs the home screen window: it draws the picture from a loaded description and the run-time
 * state, and turns input into effects. Each input handler hands its event to a short-lived
 * CTouchInput, and Carry performs the returned effects in order. Drawing goes through a painter
 * made on demand over the same state. There are two surfaces, the screen and the global back
 * buffer, and each method chooses which it draws on. The order of use is construct,
 * LoadDescription, Create: Create already draws from the description, and WM_CREATE lifts the
 * suspension that would suppress those draws.
 */
#include "homescreen/CBrowserWnd.h"

#include "homescreen/BrowserBuffers.h"
#include "homescreen/CBrowserPainter.h"
#include "homescreen/CTouchInput.h"
#include "homescreen/HomeScreenIds.h"
#include "homescreen/ImageDrawer.h"
#include "homescreen/TextRoutines.h"

#include <cstring>

namespace {

// The CE level just below time-critical: the home screen stays responsive while other
// programs run.
constexpr int kUiThreadPriority = 1;

MemDC* MainBuffer()
{
    return g_BrowserBuffers.m_MainMemDC;
}

}  // namespace

CBrowserWnd::CBrowserWnd() : m_desc(std::make_unique<ScreenDesc>())
{
    // Until LoadDescription runs, the drawing object and the refresh callback are null and each
    // element counts as unused or hidden, so the draw methods find nothing to do.
    std::memset(m_desc.get(), 0, sizeof(ScreenDesc));
    CBrowserBuffers::Allocate(this);
    // The result is kept so that the destructor removes the font file only if this object added
    // it.
    m_bFontAdded = AddFontResource(WINDOW_FONT_FILE) > 0;
}

CBrowserWnd::~CBrowserWnd()
{
    // Suspended before the buffers go, so that an element draw arriving during teardown returns at
    // once.
    m_state.suspended = 1;
    CBrowserBuffers::Free(this);
    if (m_bFontAdded)
        RemoveFontResource(WINDOW_FONT_FILE);
}

const MessageMap* CBrowserWnd::GetMessageMap() const
{
    // Built once, on the first call, and shared by all objects of the class; messages not listed
    // are left to the base class's map.
    static const MessageMap map(CWnd::GetMessageMap(), {
        OnMessage(WM_CREATE, &CBrowserWnd::OnCreate),
        OnMessage(WM_PAINT, &CBrowserWnd::OnPaint),
        OnMessage(WM_ACTIVATE, &CBrowserWnd::OnActivate),
        OnMessage(WM_LBUTTONDOWN, &CBrowserWnd::OnLButtonDown),
        OnMessage(WM_MOUSEMOVE, &CBrowserWnd::OnMouseMove),
        OnMessage(WM_LBUTTONUP, &CBrowserWnd::OnLButtonUp),
        OnMessage(WM_KEYDOWN, &CBrowserWnd::OnKeyDown),
    });
    return &map;
}

CBrowserPainter CBrowserWnd::Painter() const
{
    return CBrowserPainter(*m_desc, m_state, m_focus);
}

// The description is copied, but the drawing object behind its pointer is not, so that object must
// outlive the window's use of it. The focus order depends on whether the list is visible, hence
// listVisible is set before Build.
void CBrowserWnd::LoadDescription(const ScreenDesc& desc)
{
    *m_desc = desc;
    if (m_desc->drawer != nullptr)
        m_desc->drawer->OnDescriptionLoaded();
    m_state.listVisible = m_desc->list.shownAtStart;
    if (m_desc->focusTracking == 1)
        m_focus.Build(*m_desc, m_state.listVisible != 0, m_state.focused);
}

int CBrowserWnd::Create(CWnd* parent, int left, int top, int right, int bottom, UINT id)
{
    // The arguments are edges, but the state keeps a size: left 10 and right 810 give a width of
    // 800. The buffers and each full copy to the screen use this size.
    m_state.rect = {left, top, right - left, bottom - top};
    const RECT rect{left, top, right, bottom};
    const BOOL created = CWnd::Create(nullptr, HOME_SCREEN_WINDOW_NAME, WS_VISIBLE, rect, parent, id);
    // WM_CREATE has been handled by the time CWnd::Create returns, so the suspension is already
    // lifted and this draw takes effect.
    if (created)
        DrawFirstPicture();
    CreateBuffers();
    return created;
}

int CBrowserWnd::OnCreate(LPCREATESTRUCT cs)
{
    const int result = CWnd::OnCreate(cs);
    m_state.suspended = 0;
    // This raises the whole thread that creates the window, so everything else running on that
    // thread gets the same priority.
    CeSetThreadPriority(GetCurrentThread(), kUiThreadPriority);
    return result;
}

void CBrowserWnd::DrawFirstPicture()
{
    // Straight onto the screen; buttons and labels come with the first paint.
    CClientDC dc(this);
    Painter().DrawBackground(&dc);
    // The callback runs before the indicators are drawn, so any indicator state it sets is already
    // in the first picture.
    if (m_desc->refresh != nullptr)
        m_desc->refresh(m_hWnd);
    DrawAllIndicators(&dc);
}

void CBrowserWnd::CreateBuffers()
{
    CClientDC dc(this);
    const int width = m_state.rect.width;
    const int height = m_state.rect.height;
    if (MainBuffer() != nullptr)
        MainBuffer()->Create(&dc, width, height, 0);
    if (g_BrowserBuffers.m_CoverMemDC != nullptr) {
        // The last argument numbers the buffers: 0 is the back buffer, the cover layers get 1 and
        // 2.
        for (int i = 0; i < COVER_LAYERS; ++i)
            g_BrowserBuffers.m_CoverMemDC[i].Create(&dc, width, height, i + 1);
    }
    // The buffer starts as what the screen shows now.
    if (MainBuffer() != nullptr && dc.GetSafeHdc() != nullptr)
        MainBuffer()->BitBlt(0, 0, width, height, &dc, 0, 0, SRCCOPY);
}

void CBrowserWnd::CopyBufferToScreen()
{
    if (MainBuffer() == nullptr)
        return;
    CClientDC dc(this);
    dc.BitBlt(0, 0, m_state.rect.width, m_state.rect.height, MainBuffer(), 0, 0, SRCCOPY);
    PictureChanged();
}

void CBrowserWnd::ClearCover(HWND cover)
{
    // The comparison keeps a window that closes late from removing a cover set after it.
    if (m_hCover == cover)
        m_hCover = nullptr;
}

CDC* CBrowserWnd::Picture() const
{
    MemDC* buffer = MainBuffer();
    // The MemDC object exists from construction on, but has a bitmap only after CreateBuffers, so
    // both are checked before it is handed out.
    return buffer != nullptr && buffer->IsCreated() ? buffer : nullptr;
}

void CBrowserWnd::PictureChanged()
{
    // IsWindow covers a cover window that was destroyed without a ClearCover call. The
    // invalidation asks for no background erase, and the cover repaints when its own WM_PAINT
    // arrives.
    if (m_hCover != nullptr && ::IsWindow(m_hCover))
        ::InvalidateRect(m_hCover, nullptr, FALSE);
}

void CBrowserWnd::OnPaint()
{
    // Constructed even while suspended, because it validates the update region; without it Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    MemDC* buffer = MainBuffer();
    const int width = m_state.rect.width;
    const int height = m_state.rect.height;
    if (buffer != nullptr && g_BrowserBuffers.m_CoverMemDC != nullptr) {
        if (m_bCoverOn[0])
            buffer->TransparentBlt(0, 0, width, height, &g_BrowserBuffers.m_CoverMemDC[0], 0, 0, width, height,
                                   IMAGE_KEY_COLOUR);
        if (m_bCoverOn[1])
            buffer->BitBlt(0, 0, width, height, &g_BrowserBuffers.m_CoverMemDC[1], 0, 0, SRCCOPY);
    }
    const CBrowserPainter painter = Painter();
    // The order is the stacking order: the background covers the old picture, then buttons,
    // indicators and labels go on top of it.
    painter.DrawBackground(buffer);
    DrawAllButtons(buffer);
    DrawAllIndicators(buffer);
    DrawAllLabels(buffer, true);
    // While suspended the element draws are skipped: the screen keeps the last picture.
    if (buffer != nullptr)
        dc.BitBlt(0, 0, width, height, buffer, 0, 0, SRCCOPY);
    PictureChanged();
    // Called after the new picture is on the screen, so what the callback draws is not overwritten
    // by this paint.
    if (m_state.refreshAfterPaint != 0 && m_desc->refresh != nullptr)
        m_desc->refresh(m_hWnd);
}

void CBrowserWnd::DrawAllButtons(CDC* dc)
{
    const CBrowserPainter painter = Painter();
    for (int i = 0; i < SCREEN_BUTTONS; ++i)
        painter.DrawButton(dc, i);
}

void CBrowserWnd::DrawAllIndicators(CDC* dc)
{
    const CBrowserPainter painter = Painter();
    for (int i = 0; i < SCREEN_INDICATORS; ++i)
        painter.DrawIndicator(dc, i);
}

void CBrowserWnd::DrawAllLabels(CDC* dc, bool withBackground)
{
    const CBrowserPainter painter = Painter();
    for (int i = 0; i < SCREEN_LABELS; ++i)
        painter.DrawLabel(dc, i, withBackground);
}

int CBrowserWnd::SetIndicatorState(int index, int state)
{
    if (index < 0 || index > SCREEN_INDICATORS)
        return 0;
    // The state is stored before drawing, since the painter reads it from there. It is kept even
    // while suspended, when the draw itself is skipped, and appears with the next draw after that.
    if (index < INDICATOR_STATES)
        m_state.indicatorStates[index] = state;
    Painter().DrawIndicator(MainBuffer(), index);
    CopyBufferToScreen();
    return 1;
}

int CBrowserWnd::SetButtonSubState(int index, int subState)
{
    if (index < 0 || index >= SCREEN_BUTTONS || subState < 0 || subState >= BUTTON_SUBSTATES)
        return 0;
    // Only the buffer is redrawn here, so the screen shows the change with the next copy of the
    // buffer or the next paint.
    m_state.subStates[index] = subState;
    Painter().DrawButton(MainBuffer(), index);
    PictureChanged();
    return 1;
}

void CBrowserWnd::SetSuspended(int suspended, UINT redraw)
{
    // The flag changes before any drawing below, because the painter skips its work while it is
    // set. Suspending needs no redraw and ends here.
    m_state.suspended = suspended != 0 ? 1 : 0;
    if (suspended != 0)
        return;
    // A full invalidation repaints everything, so the other bits are dropped: 0x42 only
    // invalidates, while 0x06 draws buttons and indicators into the buffer and then notifies the
    // cover once.
    if ((redraw & REDRAW_INVALIDATE) != 0) {
        if (m_hWnd != nullptr)
            Invalidate(FALSE);
        return;
    }
    // REDRAW_LIST and REDRAW_PAGE_COUNTER belong to the list area, which this screen has not.
    if ((redraw & REDRAW_BUTTONS) != 0)
        DrawAllButtons(MainBuffer());
    if ((redraw & REDRAW_INDICATORS) != 0)
        DrawAllIndicators(MainBuffer());
    if ((redraw & (REDRAW_BUTTONS | REDRAW_INDICATORS)) != 0)
        PictureChanged();
    if ((redraw & REDRAW_LABELS) != 0) {
        CClientDC dc(this);
        DrawAllLabels(&dc, true);
    }
    if ((redraw & REDRAW_REFRESH) != 0 && m_desc->refresh != nullptr)
        m_desc->refresh(m_hWnd);
}

int CBrowserWnd::SetLabelText(int index, const char* text)
{
    if (index < 0 || index >= SCREEN_LABELS)
        return 0;
    // A null text is stored as an empty one. The stored text is also what the next paint draws
    // into the buffer.
    m_state.labelTexts[index] = text != nullptr ? text : "";
    CClientDC dc(this);
    Painter().DrawLabel(&dc, index, true);
    return 1;
}

void CBrowserWnd::SetLabelShown(int index, bool shown)
{
    // Changes only the flag in this window's copy of the description. Nothing is redrawn until the
    // next draw of the label, and loading a description replaces the flag.
    if (index >= 0 && index < SCREEN_LABELS)
        m_desc->labels[index].shown = shown ? 1 : 0;
}

void CBrowserWnd::BringToTop()
{
    if (m_hWnd == nullptr)
        return;
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow();
    SetFocus();
}

// ---- input ----

void CBrowserWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    // The framework's handling comes first, and then the touch state is reset.
    CWnd::OnActivate(state, other, minimized);
    // A touch cut short by another window leaves nothing pressed behind.
    if (state == WA_ACTIVE)
        Carry(CTouchInput(*m_desc, m_state, m_focus).Activate());
}

void CBrowserWnd::OnLButtonDown(UINT, CPoint point)
{
    Carry(CTouchInput(*m_desc, m_state, m_focus).Down(point.x, point.y));
}

void CBrowserWnd::OnMouseMove(UINT, CPoint point)
{
    Carry(CTouchInput(*m_desc, m_state, m_focus).Move(point.x, point.y));
}

void CBrowserWnd::OnLButtonUp(UINT, CPoint point)
{
    Carry(CTouchInput(*m_desc, m_state, m_focus).Up(point.x, point.y));
}

void CBrowserWnd::OnKeyDown(UINT key, UINT, UINT)
{
    Carry(CTouchInput(*m_desc, m_state, m_focus).Key(key));
}

HWND CBrowserWnd::NotificationTarget() const
{
    // The application's main window (the frame), not necessarily the parent given at creation.
    if (CWnd* main = AfxGetMainWnd())
        return main->GetSafeHwnd();
    return ::GetParent(m_hWnd);
}

// Effects run strictly in the order of the list, so the order in which CTouchInput adds them
// matters, for instance a button redraw ahead of a posted message.
void CBrowserWnd::Carry(const TouchEffects& effects)
{
    for (const TouchEffect& effect : effects) {
        switch (effect.kind) {
        case TouchEffectKind::RedrawButton: {
            // The buffer follows the feedback: every later copy of it to the screen (an
            // indicator change, a paint) shows the button as it is now.
            CClientDC dc(this);
            Painter().DrawButton(&dc, effect.index);
            Painter().DrawButton(MainBuffer(), effect.index);
            break;
        }
        case TouchEffectKind::RedrawAllButtons: {
            CClientDC dc(this);
            DrawAllButtons(&dc);
            DrawAllButtons(MainBuffer());
            break;
        }
        // Posted rather than sent, so the frame's handler runs after this input event is finished
        // and cannot re-enter it.
        case TouchEffectKind::Post:
            ::PostMessage(NotificationTarget(), effect.message, effect.wParam, effect.lParam);
            break;
        case TouchEffectKind::RunListAction:
            break;  // list commands need a list; this window has none
        case TouchEffectKind::Capture:
            SetCapture();
            break;
        case TouchEffectKind::ReleaseCapture:
            ::ReleaseCapture();
            break;
        case TouchEffectKind::PurgeMouse: {
            // Taps that queued up while the window was busy are dropped, not replayed.
            MSG stale{};
            // The null window handle takes mouse messages for any window of this thread, not just
            // this one. The loop ends when none is left.
            while (::PeekMessage(&stale, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            }
            break;
        }
        case TouchEffectKind::DefaultHandling:
            // Hands the message being processed to the framework's default handling.
            Default();
            break;
        }
    }
}
