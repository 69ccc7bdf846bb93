// Wardkeep's frame window "HX_Wardkeep": hidden most of the time, it is the endpoint every other
// program finds by name, and the surface of the on-screen volume bar. Its message map hands
// the settings protocol to the settings server and the inputs (keys, remote control, rear
// camera, car messages, touch) to the device control; its window procedure first passes the
// platform's device messages on to Homedeck.
#pragma once

#include "wardkeep/device/CHardKeys.h"
#include "wardkeep/device/CPowerControl.h"
#include "wardkeep/device/CRearCamera.h"
#include "wardkeep/device/CVolumeBar.h"
#include "wardkeep/settings/CWardkeepServer.h"

#include "fw/Framework.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const MessageMap* GetMessageMap() const override;

private:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnRemoconKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnAvInEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnHardKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnMmsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGpsInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyAppState(WPARAM wParam, LPARAM lParam);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* record);

    // The numbered messages the window procedure handles besides the map.
    void HandleOutsideMap(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Registered(UINT message, WPARAM wParam, LPARAM lParam);

    CWardkeepServer m_server;
    CVolumeBar m_bar;
    CHardKeys m_keys;
    CPowerControl m_power;
    CRearCamera m_camera;
};
