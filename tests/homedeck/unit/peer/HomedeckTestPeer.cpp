// A stand-in for the programs around Homedeck in its unit tests: one top-level window with the
// title it is given, painted in one colour unless hidden. As Wardkeep it answers
// GET_Wardkeep_INFO from a table; as a media program it announces itself and its end.
//
// Environment (set by the test's program resolver):
//   PEER_TITLE   window title (required)
//   PEER_HIDDEN  1: the window is not shown (background programs)
//   PEER_COLOUR  RRGGBB of its picture (default 406080)
//   PEER_ANSWERS "item=value,item=value" answers of GET_Wardkeep_INFO (others answer 0)
//   PEER_MEDIA   media code: WM_MEDIA_APP_STARTED 300 ms after the start, WM_MEDIA_APP_ENDED
//                (with PEER_ENDED_LPARAM) when it closes
// Control: PEER_SET_ANSWER (WM_APP + 1, item, value) changes an answer.
#include <fw/Framework.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr UINT kSetAnswer = WM_APP + 1;
constexpr UINT kMediaStarted = 4037;
constexpr UINT kMediaEnded = 4036;
constexpr UINT_PTR kAnnounceTimer = 1;
constexpr UINT kAnnounceMs = 300;

std::string Env(const char* name, const char* fallback = "")
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

std::map<WPARAM, LRESULT> ParseAnswers(const std::string& text)
{
    std::map<WPARAM, LRESULT> answers;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos)
            continue;
        answers[std::stoul(item.substr(0, equals))] = std::stol(item.substr(equals + 1), nullptr, 0);
    }
    return answers;
}

UINT g_getInfo = 0;

class CPeerFrame : public CFrameWnd {
public:
    CPeerFrame()
        : m_colour(static_cast<COLORREF>(std::stoul(Env("PEER_COLOUR", "406080"), nullptr, 16))),
          m_answers(ParseAnswers(Env("PEER_ANSWERS"))), m_media(std::atoi(Env("PEER_MEDIA", "0").c_str())),
          m_endedLParam(std::atoi(Env("PEER_ENDED_LPARAM", "0").c_str()))
    {
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (g_getInfo != 0 && message == g_getInfo) {
            auto it = m_answers.find(wParam);
            return it != m_answers.end() ? it->second : 0;
        }
        if (message == kSetAnswer) {
            m_answers[wParam] = lParam;
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

protected:
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CFrameWnd::GetMessageMap(), {
            OnMessage(WM_CREATE, &CPeerFrame::OnCreate),
            OnMessage(WM_PAINT, &CPeerFrame::OnPaint),
            OnMessage(WM_TIMER, &CPeerFrame::OnTimer),
            OnMessage(WM_CLOSE, &CPeerFrame::OnClose),
        });
        return &map;
    }

    int OnCreate(LPCREATESTRUCT cs)
    {
        const int result = CFrameWnd::OnCreate(cs);
        if (m_media != 0)
            SetTimer(kAnnounceTimer, kAnnounceMs);
        return result;
    }

    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB((m_colour >> 16) & 0xFF, (m_colour >> 8) & 0xFF, m_colour & 0xFF));
    }

    void OnTimer(UINT_PTR id)
    {
        if (id != kAnnounceTimer)
            return;
        KillTimer(kAnnounceTimer);
        SendNotifyMessage(HWND_BROADCAST, kMediaStarted, static_cast<WPARAM>(m_media), 0);
    }

    void OnClose()
    {
        if (m_media != 0)
            SendNotifyMessage(HWND_BROADCAST, kMediaEnded, static_cast<WPARAM>(m_media), m_endedLParam);
        Default();
    }

private:
    COLORREF m_colour;
    std::map<WPARAM, LRESULT> m_answers;
    int m_media;
    int m_endedLParam;
};

class CPeerApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        g_getInfo = RegisterWindowMessage("GET_Wardkeep_INFO");
        auto* frame = new CPeerFrame;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(1))
            return FALSE;
        frame->SetWindowText(Env("PEER_TITLE", "PEER"));
        if (Env("PEER_HIDDEN") != "1") {
            frame->ShowWindow(SW_SHOW);
            frame->UpdateWindow();
        }
        return TRUE;
    }
};

CPeerApp thePeer;

}  // namespace
