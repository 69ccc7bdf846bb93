// The description record of a skinned screen: what the home screen window shows and which
// messages its touches post. A plain record, filled in code and copied into the window in one
// piece. Keys are image-table keys; integers are 32-bit.
#pragma once

#include <ce/windows.h>

#include <cstdint>

class ImageDrawer;

inline constexpr int SCREEN_BUTTONS = 80;
inline constexpr int SCREEN_INDICATORS = 40;
inline constexpr int SCREEN_LABELS = 16;
inline constexpr int BUTTON_SUBSTATES = 5;
inline constexpr int BUTTON_LOOKS = 3;  // normal, pressed, focused
inline constexpr int FOCUS_KEYS = 5;    // previous, next, select, two list keys

struct ButtonDesc {
    BYTE used;                               // 0: the slot is empty, never drawn, never hit
    std::int32_t x, y, width, height;        // where the images are drawn
    std::int32_t normalKeys[BUTTON_SUBSTATES];   // per sub-state; -1 draws the background instead
    std::int32_t pressedKeys[BUTTON_SUBSTATES];
    std::int32_t focusedKeys[BUTTON_SUBSTATES];
    std::int32_t overlayKeys[BUTTON_LOOKS];  // an extra image per look
    BYTE overlayOn;
    std::int32_t overlayDx, overlayDy;       // offset of the overlay from (x, y)
    std::int32_t toggle;                     // 1: a touch flips the pressed state; release keeps it
    std::int32_t hitX, hitY, hitWidth, hitHeight;  // the touch rectangle
    std::int32_t order;                      // position in the focus order (below 256)
    std::int32_t listAction, listActionParam;      // a list command (0 none): only with the list shown
    BYTE transparent;                        // draw with the colour key
    COLORREF keyColour;
    BYTE customDraw;                         // drawn by the list code; not touchable as a button
    BYTE clickOnSlideOut;                    // sliding out of the pressed button counts as a click
};

// A text caption on a button. The home screen has none.
struct ButtonCaption {
    BYTE on;
    char text[152];                          // up to 50 characters, UTF-8
    COLORREF colours[BUTTON_LOOKS];
    std::int32_t fontHeight;
    BYTE bold;
    std::int32_t dx, dy;
    UINT format;
};

struct BackgroundDesc {
    std::int32_t key;
    BYTE explicitPosition;                   // 0: drawn at the key's table position
    std::int32_t x, y;
    BYTE transparent;
    COLORREF keyColour;
};

// The scrollable list area. The home screen leaves it off (enabled 0), and then every list
// behaviour is skipped.
struct ListAreaDesc {
    BYTE enabled;
    BYTE shownAtStart;
    std::int32_t order;                      // its position in the focus order
    std::int32_t x, y, width, height;
    std::int32_t rows;
    std::int32_t rowHeight;
    std::int32_t itemKeys[BUTTON_LOOKS];
    std::int32_t scrollBarKey;
    std::int32_t counterX, counterY;
    std::int32_t fontHeight;
    BYTE bold;
    COLORREF colour;
    UINT format;
};

struct IndicatorDesc {
    BYTE shown;                              // 0: never drawn
    std::int32_t key;                        // a frame strip
    std::int32_t x, y;
    std::int32_t frameCount;                 // at least 1
    BYTE transparent;
    COLORREF keyColour;
};

struct LabelDesc {
    BYTE shown;
    std::int32_t x, y, width, height;
    UINT format;                             // DrawText flags
    COLORREF colour;
    std::int32_t fontHeight;
    BYTE bold;
};

// Called with the window after it painted, and on request.
using RefreshCallback = void (*)(HWND window);

struct ScreenDesc {
    ButtonDesc buttons[SCREEN_BUTTONS];
    ButtonCaption captions[SCREEN_BUTTONS];
    BackgroundDesc background;
    ListAreaDesc list;
    IndicatorDesc indicators[SCREEN_INDICATORS];
    LabelDesc labels[SCREEN_LABELS];
    ImageDrawer* drawer;
    // Message numbers; 0 = not sent.
    UINT pressMessage;
    UINT clickMessage;
    UINT listItemMessage;
    UINT listScrollMessage;
    UINT touchDownMessage;
    UINT touchUpMessage;
    BYTE focusTracking;                      // 1: the focus table is kept
    UINT focusKeys[FOCUS_KEYS];              // virtual-key codes; 0 = none
    RefreshCallback refresh;
    BYTE actionsOnRelease;                   // list actions of buttons run on release
};
