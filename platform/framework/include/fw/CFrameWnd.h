#pragma once

#include "CWnd.h"

#define FWS_ADDTOTITLE 0x00008000L

// A top-level frame window. Frames are allocated with new and delete themselves once their
// window is destroyed; destroying the application's main frame ends the message loop.
class CFrameWnd : public CWnd {
public:
    // Creates the frame from a resource id. The unit's frame resources carry no title or menu, so
    // the id is only recorded; the frame covers the screen.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    UINT GetResourceId() const { return m_resourceId; }

protected:
    int OnCreate(LPCREATESTRUCT cs);

private:
    UINT m_resourceId = 0;
};
