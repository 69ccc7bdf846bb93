#pragma once

#include "CWnd.h"

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// A dialog built in code from an empty template (no controls; the dialog places everything
// itself). DoModal creates the window (class "Dialog"), sends WM_INITDIALOG and runs a nested
// message loop that keeps dispatching every message and timer of the thread until EndDialog.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);

    virtual INT_PTR DoModal();
    // Ends the modal loop with this result. The window is destroyed at once, so a dialog ended
    // from inside a newer one does not linger, hidden, under its name.
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateId() const { return m_templateId; }
    bool IsModalRunning() const { return m_running; }

protected:
    const MessageMap* GetMessageMap() const override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
    void RunModalLoop();

    UINT m_templateId;
    CWnd* m_parent;
    bool m_running = false;
    bool m_ended = false;
    INT_PTR m_result = -1;
};
