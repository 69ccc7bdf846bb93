// The objects behind GDI handles: bitmaps, brushes, pens and fonts.
#pragma once

#include <ce/windows.h>

#include <unitgraphics/Font.h>
#include <unitgraphics/Surface.h>

#include <memory>
#include <variant>

namespace gdi {

struct GdiBitmap {
    gfx::Surface surface;
    int bitsPerPixel = 32;   // what GetObject reports
    bool dibSection = false; // its pixels are handed out to the program
    HDC selectedInto = nullptr;  // a bitmap sits in at most one memory DC at a time
};

struct GdiBrush {
    bool hollow = false;
    COLORREF colour = 0;
};

struct GdiPen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct GdiFont {
    LOGFONT logFont{};
    // Resolved against the font table on first use, so a font created before its file was
    // added still finds it.
    std::shared_ptr<gfx::Font> font;
    bool resolved = false;
};

struct GdiObject {
    std::variant<GdiBitmap, GdiBrush, GdiPen, GdiFont> data;
    bool stock = false;

    UINT type() const
    {
        switch (data.index()) {
        case 0:
            return OBJ_BITMAP;
        case 1:
            return OBJ_BRUSH;
        case 2:
            return OBJ_PEN;
        default:
            return OBJ_FONT;
        }
    }
    GdiBitmap* bitmap() { return std::get_if<GdiBitmap>(&data); }
    GdiBrush* brush() { return std::get_if<GdiBrush>(&data); }
    GdiPen* pen() { return std::get_if<GdiPen>(&data); }
    GdiFont* font() { return std::get_if<GdiFont>(&data); }
};

}  // namespace gdi
