// What one stand-in program is, as its manifest describes it. The manifest keys are listed in
// peers/README.md; every key but `title` has a default.
#pragma once

#include "standin/StandinRole.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

struct StandinConfig {
    std::string name;       // shown on the placeholder; the title when the manifest names none
    std::string title;      // window title, by which every other program finds the window
    std::string className;  // window class; empty for the framework's own class
    StandinRole role = StandinRole::Recorder;
    std::string mutex;      // single-instance mutex; empty for none

    int x = 0;
    int y = 0;
    int width = 800;
    int height = 480;
    bool visible = true;   // background programs (wave sound, TPEG parser, ...) start hidden
    bool topmost = false;  // overlays above every normal window (parking line, popups)
    std::optional<std::uint32_t> colour;  // 0xRRGGBB; the role's colour when empty

    // A command-line argument that selects another window title ("SS" -> "SCREEN_SAVER").
    std::string altTitleArg;
    std::string altTitle;
    unsigned lifetimeMs = 0;  // the program closes itself this long after its start; 0 never
    unsigned windowDelayMs = 0;  // a slow start: the window is created this long after the start

    // media
    unsigned mediaCode = 0;  // 1 audio, 2 DMB, 3 movie
    long endedLParam = 0;    // lParam of WM_MEDIA_APP_ENDED (1 for DMB)
    unsigned announceMs = 300;
    std::string miniTitle;   // a second, hidden top-level window (the audio player's "AUDIO_MINI")

    // navigation
    unsigned warningMs = 3000;
    unsigned destroyEndMs = 500;

    // popup
    std::string ownerTitle = "HX_HOMEDECK";
    std::string naviTitle = "NAVI_MAIN";
    std::string movieTitle = "MOVIE_PLAYER";
    std::string picture = "\\ResidentFlash\\System\\Images\\Homedeck\\power_off.bmp";

    // text
    std::string fontPath = "\\ResidentFlash\\System\\NanumGothic.ttf";
    std::string fontFace = "나눔고딕";  // the face Homedeck draws its texts with

    // The window title for a start with this first command-line argument (compared without
    // regard to case).
    const std::string& TitleFor(std::string_view argument) const;
};

}  // namespace standin
