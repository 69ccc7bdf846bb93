// Text drawing of the home screen and its popups: the window font, text shortened with an
// ellipsis, and the popup text. Fonts live for one draw call.
#pragma once

#include <ce/windows.h>

#include <string>

class CDC;

// Face of every text of the home screen window; its font file is registered by the window.
inline constexpr char WINDOW_FONT_FACE[] = "ostrumSD";
inline constexpr char WINDOW_FONT_FILE[] = "\\ResidentFlash\\System\\Factory\\FSD.dat";
// Face of the popup texts (NanumGothic), registered by the main frame.
inline constexpr char POPUP_FONT_FACE[] = "나눔고딕";
inline constexpr char POPUP_FONT_FILE[] = "\\ResidentFlash\\System\\NanumGothic.ttf";

// The font of a home-screen text: weight 700 when bold, else 400, antialiased. The caller
// deletes it.
HFONT CreateWindowFont(int height, bool bold);

// The text as it fits the width: unchanged when not wider than `width`, otherwise the longest
// head of whole characters followed by "..." that is narrower than `width` ("..." alone when
// none is). Measured with the DC's current font.
std::string EllipsisText(CDC* dc, const std::string& text, int width);

// Draws the text in the rectangle with the format flags, shortened as EllipsisText says.
void FitTextWithEllipsis(CDC* dc, const char* text, int left, int top, int right, int bottom, UINT format);

// Draws a popup text in the rectangle: its own font (face "나눔고딕" when `face` is empty),
// the colour, transparent background, the format flags; the DC's font is restored afterwards.
void DrawPopupText(CDC* dc, const char* text, const RECT& rect, COLORREF colour, UINT format, int height,
                   int weight, const char* face);
