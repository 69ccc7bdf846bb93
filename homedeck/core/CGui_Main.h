// Homedeck's launcher `g_CGui_Main`: the single entry through which every request to show an
// application goes (ExtProcessing), the navigation start, and the home-screen buttons. It
// decides which programs close, which start and which come forward. As the image list of the
// home screen it loads the image table's bitmaps and owns them for the program's life.
#pragma once

#include "homescreen/MyImgList.h"

#include <ce/windows.h>

#include <initializer_list>

class CGlobal;
class IShellSeams;

class CGui_Main : public MyImgList {
public:
    explicit CGui_Main(CGlobal& global);
    CGui_Main(const CGui_Main&) = delete;
    CGui_Main& operator=(const CGui_Main&) = delete;

    // 1 when the request was handled (started, brought forward or nothing to do), 0 when it
    // was refused. nOption 0 is the ordinary request; any other value keeps the navigation
    // window from being raised before a media program and StartNavigation from arming the
    // media notice; 2 also allows a movie while the navigation runs; 3 also keeps the
    // settings program open on the way home.
    int ExtProcessing(UINT uiAppType, int nOption);
    void StartNavigation(int nOption);
    void OnMainButton(int index);

    BYTE bCheckNaviEndPopup = 0;  // a movie start waits for the navigation to end
    int nSysVolume = 0;           // volume level shown by the home screen, -1 when muted

private:
    IShellSeams& Shell();
    void RunPrologue(UINT uiAppType);
    void CoordinatePhoneLink(UINT uiAppType);
    void TraceExtProcessing(int line);

    int ShowPhoto(HWND hTmpNavi);
    int ShowAvIn();
    int ShowNavi(HWND hTmpNavi, int nOption);
    int ShowNaviWithMapCommand(UINT uiAppType, HWND hTmpNavi);
    int ShowDmb(HWND hTmpNavi, int nOption);
    int ShowMovie(HWND hTmpNavi, int nOption);
    int ShowAudio(HWND hTmpNavi, int nOption);
    int ShowManual(UINT uiAppType, HWND hTmpNavi);
    int ShowText(HWND hTmpNavi);
    int ShowSetting();
    int ShowHome(int nOption);

    void BringNaviForward(HWND hTmpNavi, int traceLine, bool giveFocus);
    void ClosePhotoAndTextBesideNavi(HWND hTmpNavi, int nOption);
    void ResumeMediaBesideNavi(HWND media, HWND hTmpNavi);
    void ShowDrivingCaution(bool promptVoice);
    void StartMedia(UINT uiAppType);
    void PlaceFrameOnTop(HWND frame);

    void OpenPhoneLink();
    void OnVoiceButton();
    void OnTripButton();

    void Close(UINT uiAppType);
    void CloseAll(std::initializer_list<UINT> types);
    static void Raise(HWND window);
    static void RaiseWithoutForeground(HWND window);
    static void Hide(HWND window);

    CGlobal& m_global;
};
