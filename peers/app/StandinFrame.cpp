/*
 * Carries a window from creation to its end and filters its messages before the message map sees
 * them. WindowProc answers queries first, then records what comes from other programs, then hands
 * control messages to the role, and leaves the rest to the framework. What Record stores feeds
 * both the painted placeholder and the answers of Query. The ways to close meet in Finish, which
 * destroys the window once. CreateStandin must succeed before Start, because the timers need a
 * window.
 */
#include "StandinFrame.h"

#include "standin/ControlMessageTable.h"
#include "standin/ReceiptText.h"

using standin::ControlMessageTable;
using standin::ReceiptText;

namespace {
constexpr char kEveryWindow[] = "all top-level windows";
}

StandinFrame::StandinFrame(const standin::StandinConfig& config, std::string title, standin::CommandArgs args,
                           const standin::MessageLabels& labels)
    : m_config(config), m_title(std::move(title)), m_args(std::move(args)), m_labels(labels),
      m_painter(config.fontFace)
{
}

const MessageMap* StandinFrame::GetMessageMap() const
{
    static const MessageMap map(CFrameWnd::GetMessageMap(), {
        OnMessage(WM_PAINT, &StandinFrame::OnPaint),
        OnMessage(WM_ERASEBKGND, &StandinFrame::OnEraseBkgnd),
        OnMessage(WM_CLOSE, &StandinFrame::OnClose),
        OnMessage(WM_TIMER, &StandinFrame::OnTimer),
        OnMessage(WM_COPYDATA, &StandinFrame::OnCopyData),
        OnMessage(WM_DESTROY, &StandinFrame::OnDestroy),
    });
    return &map;
}

BOOL StandinFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The class name is handed over as a bare pointer; it stays valid through the creation because
    // m_config belongs to the frame.
    cs.lpszClass = m_config.className.empty() ? AfxRegisterWndClass(0) : m_config.className.c_str();
    return TRUE;
}

BOOL StandinFrame::CreateStandin()
{
    const DWORD exStyle = m_config.topmost ? WS_EX_TOPMOST : 0;
    if (!CreateEx(exStyle, nullptr, m_title.c_str(), WS_POPUP, m_config.x, m_config.y, m_config.width,
                  m_config.height, nullptr, nullptr))
        return FALSE;
    if (m_config.visible) {
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        // Paints at once instead of waiting for the message loop, so the window has its picture
        // before Start runs.
        UpdateWindow();
    }
    return TRUE;
}

void StandinFrame::Start()
{
    std::string line = "started as the " + std::string(standin::RoleName(m_config.role)) + " stand-in \"" +
                       m_config.name + "\"";
    if (!m_args.Line().empty())
        line += " with \"" + m_args.Line() + "\"";
    Log(line);
    // A lifetime of 0 sets no timer, and the window then stays until something else closes it.
    if (m_config.lifetimeMs != 0)
        SetTimer(kLifetimeTimer, m_config.lifetimeMs);
    OnStarted();
}

bool StandinFrame::IsFromAnotherProgram(UINT message)
{
    // Messages of the window system itself (paint, timers, activation, input) are not news from
    // another program; closing and WM_COPYDATA are, as is every message of the unit's own range.
    if (message == WM_CLOSE || message == WM_COPYDATA)
        return true;
    // WM_USER is 0x0400, so WM_PAINT (0x000F) and WM_TIMER (0x0113) fall below the limit and are
    // left out.
    return message >= WM_USER && !ControlMessageTable::IsInternal(message);
}

LRESULT StandinFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looking does not change what is seen: a query is neither logged nor counted.
    if (message == standin::STANDIN_QUERY)
        return Query(wParam);
    // Recording comes before the handling because a message such as WM_CLOSE can destroy the
    // window, and the frame with it.
    if (!m_ownBroadcast && IsFromAnotherProgram(message))
        Record(message, wParam, lParam);
    if (ControlMessageTable::Find(message) != nullptr)
        return HandleControl(message, wParam, lParam);
    if (message == kStopAnsweringMessage) {
        Stall(static_cast<DWORD>(wParam));
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void StandinFrame::Record(UINT message, WPARAM wParam, LPARAM lParam)
{
    ++m_receivedCount;
    m_lastMessageId = message;
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // A null record counts as dwData 0 with no bytes. With a size of 0 the pointer is dropped
        // too, whatever the sender left in it.
        const ULONG_PTR dwData = record ? record->dwData : 0;
        const DWORD cbData = record ? record->cbData : 0;
        const void* data = record && record->cbData != 0 ? record->lpData : nullptr;
        // The field starts at -1, so a query can tell that no WM_COPYDATA has come yet from one
        // that carried 0.
        m_lastCopyData = static_cast<long long>(dwData);
        ::OutputDebugString((ReceiptText::CopyDataLogLine(m_title, dwData, cbData, data) + "\r\n").c_str());
        m_lastMessage = ReceiptText::CopyDataLabel(dwData, cbData, data);
    } else {
        const std::string name = m_labels.NameOf(message);
        ::OutputDebugString((ReceiptText::LogLine(m_title, name, wParam, lParam) + "\r\n").c_str());
        m_lastMessage = ReceiptText::Label(name, wParam, lParam);
    }
    Refresh();
}

LRESULT StandinFrame::HandleControl(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::string name = m_labels.NameOf(message);
    if (!ControlMessageTable::AcceptedBy(m_config.role, message)) {
        Log("ignores " + name + ": it is no control of the " + std::string(standin::RoleName(m_config.role)) +
            " role");
        return 0;
    }
    // DestroyWindow sends messages while it runs, so a control message can still come in here; a
    // role must not act on a window that is going away.
    if (m_finishing) {
        Log("ignores " + name + " while it closes");
        return 0;
    }
    if (message == standin::STANDIN_STOP_ANSWERING)
        return StopAnswering(wParam);
    return OnControl(message, wParam, lParam);
}

// Reads the stored values without changing them: after three recorded messages
// QUERY_RECEIVED_COUNT gives 3, however often it is asked. An unknown question gives -1.
LRESULT StandinFrame::Query(WPARAM what) const
{
    switch (what) {
    case standin::QUERY_ROLE:
        return static_cast<LRESULT>(m_config.role);
    case standin::QUERY_RECEIVED_COUNT:
        return static_cast<LRESULT>(m_receivedCount);
    case standin::QUERY_LAST_MESSAGE:
        return static_cast<LRESULT>(m_lastMessageId);
    case standin::QUERY_LAST_COPYDATA:
        return static_cast<LRESULT>(m_lastCopyData);
    default:
        return -1;
    }
}

LRESULT StandinFrame::StopAnswering(WPARAM ms)
{
    // The sender gets its answer first; the loop stops in the handler of the posted message, so
    // the messages that come meanwhile wait in the queue as they do for a hung program.
    Log(ms != 0 ? "stops taking messages for " + std::to_string(ms) + " ms" : std::string("stops taking messages"));
    return ::PostMessage(m_hWnd, kStopAnsweringMessage, ms, 0) ? 1 : 0;
}

// Sleeping in the handler blocks the window's thread, so painting and timers stand still as well.
// With ms 0 the sleep has no end and the log line below is not reached.
void StandinFrame::Stall(DWORD ms)
{
    ::Sleep(ms != 0 ? ms : INFINITE);
    Log("takes messages again");
}

LRESULT StandinFrame::OnControl(UINT, WPARAM, LPARAM) { return 0; }

void StandinFrame::BeginClose() { Finish(); }

// A role that starts timers must override this; by default a timer is stopped the first time it
// fires.
void StandinFrame::OnRoleTimer(UINT_PTR id) { KillTimer(id); }

void StandinFrame::OnCopyDataReceived(ULONG_PTR, DWORD, const void*) {}

void StandinFrame::AddStatusLines(std::vector<std::string>&) const {}

void StandinFrame::Paint(CDC& dc, const CRect& client)
{
    PlaceholderContent content;
    content.title = m_title;
    content.name = m_config.name;
    content.details = std::string(standin::RoleName(m_config.role)) + " stand-in";
    if (!m_config.className.empty())
        content.details += " · class " + m_config.className;
    if (!m_args.Line().empty())
        content.details += " · started with \"" + m_args.Line() + "\"";
    // The role's lines go in first, which keeps the message count at the end of the list.
    AddStatusLines(content.status);
    content.status.push_back("messages received: " + std::to_string(m_receivedCount));
    content.lastMessage = m_lastMessage;
    content.colour = m_config.colour.value_or(PlaceholderPainter::RoleColour(m_config.role));
    m_painter.Paint(dc, client, content);
}

void StandinFrame::OnPaint()
{
    // Constructing the paint DC also marks the window as painted; without it the system would keep
    // sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(dc, client);
}

BOOL StandinFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the paint covers every pixel
}

void StandinFrame::OnClose() { BeginClose(); }

void StandinFrame::OnTimer(UINT_PTR id)
{
    if (id != kLifetimeTimer) {
        OnRoleTimer(id);
        return;
    }
    // Stopped before BeginClose because a role may override that to close later, and the timer
    // would otherwise fire again in the meantime.
    KillTimer(kLifetimeTimer);
    Log("closes itself after " + std::to_string(m_config.lifetimeMs) + " ms");
    BeginClose();
}

BOOL StandinFrame::OnCopyData(CWnd*, COPYDATASTRUCT* data)
{
    if (data != nullptr)
        OnCopyDataReceived(data->dwData, data->cbData, data->cbData != 0 ? data->lpData : nullptr);
    return TRUE;
}

void StandinFrame::OnDestroy()
{
    KillTimer(kLifetimeTimer);
    // The window handle is still valid during WM_DESTROY, so a role can release here what depends
    // on it.
    OnWindowGone();
    Log("ends");
    Default();
}

void StandinFrame::Broadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    ::OutputDebugString(
        (ReceiptText::SentLine(m_title, m_labels.NameOf(message), wParam, lParam, kEveryWindow) + "\r\n").c_str());
    // The copy for this window is delivered during the call (it belongs to this thread); it is
    // this program's own news, not something it received.
    m_ownBroadcast = true;
    ::SendNotifyMessage(HWND_BROADCAST, message, wParam, lParam);
    // Must not stay set after the call, or WindowProc would stop recording the messages of other
    // programs.
    m_ownBroadcast = false;
}

bool StandinFrame::PostToTitle(const std::string& title, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::string name = m_labels.NameOf(message);
    // The search goes by title alone, with any window class, so the title must match the target's
    // window text.
    HWND target = ::FindWindow(nullptr, title.c_str());
    if (target == nullptr) {
        Log("finds no window \"" + title + "\" for " + name);
        return false;
    }
    ::OutputDebugString(
        (ReceiptText::SentLine(m_title, name, wParam, lParam, "\"" + title + "\"") + "\r\n").c_str());
    // True means the message was queued, not that the target has handled it.
    return ::PostMessage(target, message, wParam, lParam) != FALSE;
}

void StandinFrame::Log(const std::string& text) const
{
    ::OutputDebugString((m_title + " " + text + "\r\n").c_str());
}

void StandinFrame::Finish()
{
    if (m_finishing)
        return;
    // Set before DestroyWindow, which runs OnDestroy during the call; a second Finish from there
    // returns at once. The frame deletes itself with its window, so callers should not use its
    // members afterwards.
    m_finishing = true;
    DestroyWindow();
}

void StandinFrame::Refresh()
{
    // A hidden window is skipped; ShowOverlay repaints it when it is shown again.
    if (m_hWnd != nullptr && IsWindowVisible())
        Invalidate(FALSE);
}

void StandinFrame::ShowOverlay(bool shown)
{
    if (shown) {
        // The flags make the call ignore the four zeros, so the place and size stay as they are. A
        // topmost window is put back among the topmost ones, others at the top of the normal ones.
        SetWindowPos(m_config.topmost ? &wndTopMost : &wndTop, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Invalidate(FALSE);
    } else {
        ShowWindow(SW_HIDE);
    }
}
