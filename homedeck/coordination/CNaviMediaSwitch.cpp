/*
 * Turns a snapshot of windows and flags into the keys to post, testing three cases in order:
 * navigation behind another window, navigation in front, no navigation window.
 */
#include "coordination/CNaviMediaSwitch.h"

#include "coordination/RemoteKeyCodes.h"

WPARAM CNaviMediaSwitch::MediaKey(int mediaCode)
{
    switch (mediaCode) {
    case 1: return RemoteKey::AUDIO;
    case 2: return RemoteKey::DMB;
    case 3: return RemoteKey::MOVIE;
    default: return 0;
    }
}

std::vector<WPARAM> CNaviMediaSwitch::Keys(const NaviMediaScene& scene)
{
    std::vector<WPARAM> keys;
    if (scene.naviWindow && !scene.naviForeground) {
        keys.push_back(RemoteKey::NAVI);
        return keys;
    }
    if (scene.naviWindow) {
        // From the navigation to the first media program that runs, or home when none has a
        // window.
        if (!scene.mediaWindow) {
            keys.push_back(RemoteKey::HOME);
            return keys;
        }
        // Audio wins over DMB, DMB over movie. A media window with no flag at 1 leaves the list
        // empty.
        for (int code = 1; code <= 3; ++code) {
            if (scene.mediaActive[static_cast<std::size_t>(code - 1)] == 1) {
                keys.push_back(MediaKey(code));
                break;
            }
        }
        return keys;
    }
    if (!scene.frameForeground) {
        keys.push_back(RemoteKey::HOME);
        return keys;
    }
    // No break here, unlike above: flags {1, 0, 1} give the audio key, then the movie key.
    for (int code = 1; code <= 3; ++code) {
        if (scene.mediaActive[static_cast<std::size_t>(code - 1)] == 1)
            keys.push_back(MediaKey(code));
    }
    return keys;
}
