// The skin's colours: a deep blue night theme with a bright blue accent, light popups. The
// colour key magenta (0xFF00FF) is used only around the popup frame's rounded corners, which
// Homedeck draws with the key; every other image is drawn opaque and never holds it.
#pragma once

#include "unitgraphics/Surface.h"

namespace sim::palette {

constexpr gfx::Pixel backgroundTop = 0x0F1C31;
constexpr gfx::Pixel backgroundBottom = 0x05090F;
constexpr gfx::Pixel statusTop = 0x17263F;
constexpr gfx::Pixel statusBottom = 0x0D1829;
constexpr gfx::Pixel panel = 0x0C1628;
constexpr gfx::Pixel panelEdge = 0x243B60;

constexpr gfx::Pixel buttonTop = 0x2C4470;
constexpr gfx::Pixel buttonBottom = 0x162540;
constexpr gfx::Pixel buttonEdge = 0x46679E;
constexpr gfx::Pixel pressedTop = 0x5CB8FF;
constexpr gfx::Pixel pressedBottom = 0x1C67CF;
constexpr gfx::Pixel pressedEdge = 0xBFE3FF;

constexpr gfx::Pixel text = 0xF3F7FD;
constexpr gfx::Pixel textDim = 0x9DB2D0;
constexpr gfx::Pixel accent = 0x3FA9FF;
constexpr gfx::Pixel accentDeep = 0x2364C8;
constexpr gfx::Pixel warm = 0xFFB23E;
constexpr gfx::Pixel green = 0x4CD97B;
constexpr gfx::Pixel red = 0xFF5E52;
constexpr gfx::Pixel grey = 0x56647A;
constexpr gfx::Pixel white = 0xFFFFFF;
constexpr gfx::Pixel black = 0x000000;

constexpr gfx::Pixel colourKey = 0xFF00FF;

constexpr gfx::Pixel popupRim = 0x7D7367;  // a warm mid grey that reads on dark and bright screens
constexpr gfx::Pixel popupTop = 0xFBF9F5;
constexpr gfx::Pixel popupBottom = 0xECE6DC;
constexpr gfx::Pixel popupEdge = 0xA89D8E;
constexpr gfx::Pixel popupText = 0x5C5247;  // the popup texts' colour (COLORREF 0x5C5247 reversed)

}  // namespace sim::palette
