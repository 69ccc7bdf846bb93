// A small program on the framework for the framework tests. Its command line names the case;
// everything it observes goes to the debug log, which the test reads.
#include <fw/Framework.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Stays 0 until InitInstance registers the name; WindowProc tests for 0 so that message number 0
// is not taken for the registered one.
UINT g_registeredId = 0;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    // A longer line is cut to 255 characters plus the terminating null.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ::OutputDebugString(text);
}

// Comes to 0x0500, which the tests send as a literal, so both must change together.
constexpr UINT kNumbered = WM_USER + 0x100;

class CChildWnd : public CWnd {
protected:
    const MessageMap* GetMessageMap() const override
    {
        // Built on the first call and shared by all later ones. The qualified call fetches the
        // base class's map; an unqualified one would call this override again.
        static const MessageMap map(CWnd::GetMessageMap(), {
            OnMessage(kNumbered, &CChildWnd::OnNumbered),
        });
        return &map;
    }

private:
    LRESULT OnNumbered(WPARAM w, LPARAM l)
    {
        Say("child numbered %d %d", static_cast<int>(w), static_cast<int>(l));
        return 11;
    }
};

// One dialog class for the modal cases: it ends itself from a timer after `lifeMs`, and may open
// a nested dialog from a timer first.
class CTestDialog : public CDialog {
public:
    // The name pointer is kept, not copied, so the text must outlive the dialog. Both callers pass
    // literals.
    CTestDialog(const char* name, int lifeMs, int result, bool openNested)
        : m_name(name), m_lifeMs(lifeMs), m_result(result), m_openNested(openNested)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowText(m_name);
        Say("%s init", m_name);
        // Timer 2 opens the nested dialog after 100 ms and timer 1 ends this one after m_lifeMs.
        // The outer 1000 ms leave room for the 300 ms of DLG_B.
        if (m_openNested)
            SetTimer(2, 100, nullptr);
        SetTimer(1, static_cast<UINT>(m_lifeMs), nullptr);
        return TRUE;
    }

protected:
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CDialog::GetMessageMap(), {
            OnMessage(WM_TIMER, &CTestDialog::OnTimer),
            OnMessage(WM_DESTROY, &CTestDialog::OnDestroy),
        });
        return &map;
    }

private:
    void OnTimer(UINT_PTR id)
    {
        // Timers repeat, and DoModal below handles messages until the inner dialog ends. Were
        // timer 2 still running, it would open another DLG_B from inside that wait.
        KillTimer(id);
        if (id == 2) {
            CTestDialog inner("DLG_B", 300, 22, false);
            Say("DLG_B returned %d", static_cast<int>(inner.DoModal()));
            return;
        }
        Say("%s ends", m_name);
        // The value given here is what DoModal returns to the caller: 42 for DLG_A, 22 for DLG_B.
        EndDialog(m_result);
    }

    void OnDestroy() { Say("%s destroyed", m_name); }

    const char* m_name;
    int m_lifeMs;
    int m_result;
    bool m_openNested;
};

class CTestFrame : public CFrameWnd {
public:
    explicit CTestFrame(std::string mode) : m_mode(std::move(mode)) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Runs before the message map sees the message.
        if (message == kNumbered || (g_registeredId != 0 && message == g_registeredId))
            Say("windowproc %u", message == kNumbered ? 1u : 2u);
        // The result is passed on unchanged, so the sender receives the handler's 7 or 9.
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

protected:
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CFrameWnd::GetMessageMap(), {
            OnMessage(WM_CREATE, &CTestFrame::OnCreate),
            OnMessage(kNumbered, &CTestFrame::OnNumbered),
            OnMessage(&g_registeredId, &CTestFrame::OnRegistered),
            OnMessage(WM_TIMER, &CTestFrame::OnTimer),
            OnMessage(WM_DESTROY, &CTestFrame::OnDestroy),
        });
        return &map;
    }

private:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // A -1 from the base refuses the window, so it is handed on before the child or any timer
        // is made.
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // The tests find the frame by this title.
        SetWindowText("FW_MAIN");
        m_child.Create(nullptr, "FW_CHILD", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), this, 7);
        // The other modes start no timer, which keeps ticks out of their logs.
        if (m_mode == "modal" || m_mode == "nested") {
            SetTimer(1, 100, nullptr);  // keeps ticking while a dialog is open
            SetTimer(2, 150, nullptr);  // opens the dialog
        }
        Say("frame created");
        return 0;
    }

    LRESULT OnNumbered(WPARAM w, LPARAM l)
    {
        Say("numbered %d %d", static_cast<int>(w), static_cast<int>(l));
        return 7;
    }

    LRESULT OnRegistered(WPARAM w, LPARAM l)
    {
        Say("registered %d %d", static_cast<int>(w), static_cast<int>(l));
        return 9;
    }

    void OnTimer(UINT_PTR id)
    {
        if (id == 1) {
            Say("tick");
            return;
        }
        // Stopped before the dialog opens: the 150 ms timer would otherwise fire again during
        // DoModal and open a second DLG_A. Timer 1 is left running until DoModal has returned, as
        // its ticks are what the tests count.
        KillTimer(2);
        // Nested mode needs the longer life, 1000 ms instead of 350, so that DLG_B has returned
        // before DLG_A ends.
        CTestDialog dialog("DLG_A", m_mode == "nested" ? 1000 : 350, 42, m_mode == "nested");
        Say("modal begin");
        const INT_PTR result = dialog.DoModal();
        Say("modal end %d", static_cast<int>(result));
        KillTimer(1);
    }

    void OnDestroy()
    {
        Say("frame destroyed");
        CFrameWnd::OnDestroy();
    }

    std::string m_mode;
    CChildWnd m_child;
};

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        SetRegistryKey("HX");
        // Registered before the frame is created, so the id is known when its first message
        // arrives.
        g_registeredId = ::RegisterWindowMessage("FW_TEST_REGISTERED");
        std::string mode = ::GetCommandLine();
        // Returning FALSE here comes before any window is made; the test checks that the trace
        // shows none.
        if (mode == "refuse") {
            Say("refusing");
            return FALSE;
        }
        auto* frame = new CTestFrame(mode);
        m_pMainWnd = frame;
        frame->LoadFrame(128);
        frame->ShowWindow(SW_SHOW);
        return TRUE;
    }

    int ExitInstance() override
    {
        // Reads back the key InitInstance set, so the logged "HX" shows it was kept until exit.
        Say("exit instance, registry key %s", GetRegistryKey().c_str());
        CWinApp::ExitInstance();
        // Replaces the base class's result, so the test can recognise 5 as the process's exit
        // code.
        return 5;
    }
};

CTestApp theApp;

}  // namespace
