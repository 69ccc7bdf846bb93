// The voice command that switches between the navigation and the media program: which
// remote-control keys it posts to every top-level window, decided from which windows exist,
// which one is in front and which media programs announced themselves.
#pragma once

#include <ce/wintypes.h>

#include <array>
#include <vector>

struct NaviMediaScene {
    bool naviWindow = false;       // the navigation's window exists
    bool naviForeground = false;   // ... and is the foreground window
    bool frameForeground = false;  // Homedeck's frame is the foreground window
    bool mediaWindow = false;      // an audio, DMB or movie window exists
    std::array<int, 3> mediaActive{};  // bMediaActive of audio (1), DMB (2), movie (3)
};

class CNaviMediaSwitch {
public:
    // The keys to post, in order; empty when nothing is to be done.
    static std::vector<WPARAM> Keys(const NaviMediaScene& scene);
    // The remote-control key of a media code 1..3 (audio 123, DMB 121, movie 122).
    static WPARAM MediaKey(int mediaCode);
};
