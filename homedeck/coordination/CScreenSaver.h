// The screen saver: five minutes without a touch or an activation change, Homedeck starts the
// photo viewer as the saver or the speedometer, unless another program has the screen.
#pragma once

class CMainFrame;

class CScreenSaver {
public:
    explicit CScreenSaver(CMainFrame& frame) : m_frame(frame) {}

    void OnTimer();  // TID_SCREEN_SAVER, repeating

private:
    bool AnotherProgramShows();
    void StartPhotoSaver();

    CMainFrame& m_frame;
};
