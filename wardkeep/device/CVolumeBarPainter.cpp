/*
 * Draws the volume bar with GDI, using bitmaps kept in memory device contexts. CreateBuffers makes
 * an off-screen strip and an off-screen level bar, and selects the empty and full level images
 * into contexts of their own; it needs those images in BarImageList by then. Whole-bar draws are
 * composed off screen and copied in one step, while single buttons and images go directly to the
 * window. The mute state comes from g_CSharedInfo, except where a caller passes it in.
 */
#include "wardkeep/device/CVolumeBarPainter.h"

#include "wardkeep/device/CBarImageList.h"
#include "wardkeep/device/VolumeBarLayout.h"
#include "wardkeep/settings/CSharedInfo.h"

#include <algorithm>

namespace {

bool IsMuted()
{
    return g_CSharedInfo.bMute != 0;
}

unsigned MuteImage(bool muted)
{
    return muted ? BAR_IMG_MUTED : BAR_IMG_UNMUTED;
}

// The window's DC for one drawing operation.
class WindowDC {
public:
    // GetDC with a null handle would return the context of the whole screen, so a null window gets
    // a null context instead.
    explicit WindowDC(HWND wnd) : m_wnd(wnd), m_dc(wnd != nullptr ? GetDC(wnd) : nullptr) {}
    // Returns the context on each way out of a drawing method, including the early returns.
    ~WindowDC()
    {
        if (m_dc != nullptr) {
            ReleaseDC(m_wnd, m_dc);
        }
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// One bitmap holds the number glyphs side by side; the offset selects the slice that is copied.
void DrawNumberGlyph(HDC dest, unsigned glyph)
{
    BarImageList.Draw(dest, BAR_IMG_NUMBERS, LEVEL_NUMBER_X, BAR_PART_TOP, NumberGlyphOffset(glyph), 0,
                      LEVEL_GLYPH_WIDTH, BAR_PART_HEIGHT);
}

}  // namespace

CVolumeBarPainter::~CVolumeBarPainter()
{
    ReleaseBuffers();
}

void CVolumeBarPainter::CreateBuffers()
{
    // Frees an earlier set first, so calling this again does not leak contexts or bitmaps.
    ReleaseBuffers();
    // The screen context only serves as the pattern for compatible contexts and bitmaps, and is
    // given back at the end.
    HDC screen = GetDC(nullptr);
    CreateBuffer(screen, m_bar, LEVEL_BAR_WIDTH, BAR_PART_HEIGHT);
    CreateBuffer(screen, m_strip, VOLUMEBAR_WIDTH, VOLUMEBAR_HEIGHT);
    HoldLevelImage(screen, m_empty, BAR_IMG_LEVEL_EMPTY);
    HoldLevelImage(screen, m_full, BAR_IMG_LEVEL_FULL);
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
}

// Can be called repeatedly: each helper resets its structure, so a second call finds only null
// handles.
void CVolumeBarPainter::ReleaseBuffers()
{
    ReleaseBuffer(m_bar);
    ReleaseBuffer(m_strip);
    ReleaseLevelImage(m_empty);
    ReleaseLevelImage(m_full);
}

void CVolumeBarPainter::CreateBuffer(HDC screen, Buffer& buffer, int width, int height)
{
    buffer.hDC = CreateCompatibleDC(screen);
    buffer.hBitmap = CreateCompatibleBitmap(screen, width, height);
    // If one of the two could not be created, nothing is selected and hPrevious stays null.
    // ReleaseBuffer then frees the one that exists.
    if (buffer.hDC != nullptr && buffer.hBitmap != nullptr) {
        buffer.hPrevious = SelectObject(buffer.hDC, buffer.hBitmap);
    }
}

void CVolumeBarPainter::ReleaseBuffer(Buffer& buffer)
{
    if (buffer.hDC != nullptr) {
        if (buffer.hPrevious != nullptr) {
            // A bitmap cannot be deleted while it is selected in a context, so the original one
            // goes back in before the deletes below.
            SelectObject(buffer.hDC, buffer.hPrevious);
        }
        DeleteDC(buffer.hDC);
    }
    if (buffer.hBitmap != nullptr) {
        DeleteObject(buffer.hBitmap);
    }
    buffer = Buffer{};
}

// The level bars stay selected in their own contexts: a bitmap can be in one context only, so
// they are always drawn from these.
void CVolumeBarPainter::HoldLevelImage(HDC screen, LevelImage& image, unsigned key)
{
    const CBarImageList::Entry* entry = BarImageList.Find(key);
    // A missing image leaves hDC null, and CopyLevelImage then draws nothing for it.
    if (entry == nullptr) {
        return;
    }
    image.hDC = CreateCompatibleDC(screen);
    if (image.hDC == nullptr) {
        return;
    }
    // The bitmap still belongs to BarImageList; only the context is created here.
    image.hPrevious = SelectObject(image.hDC, entry->hBitmap);
    image.width = entry->width;
    image.height = entry->height;
}

void CVolumeBarPainter::ReleaseLevelImage(LevelImage& image)
{
    if (image.hDC != nullptr) {
        // Takes the list's bitmap out of the context before the context goes. The bitmap itself is
        // not deleted, because it is not owned here.
        SelectObject(image.hDC, image.hPrevious);
        DeleteDC(image.hDC);
    }
    image = LevelImage{};
}

void CVolumeBarPainter::CopyLevelImage(HDC dest, int x, int y, const LevelImage& image, int width)
{
    // Keeps the copy inside the image: with an image 300 pixels wide a request for 320 copies 300,
    // and a request for 0 is dropped by the test below.
    width = std::min(width, image.width);
    if (dest == nullptr || image.hDC == nullptr || width <= 0) {
        return;
    }
    BitBlt(dest, x, y, width, image.height, image.hDC, 0, 0, SRCCOPY);
}

void CVolumeBarPainter::ComposeLevelBar(unsigned steps)
{
    // The empty bar goes down at full width first and wipes the previous fill; without it, steps
    // from a higher level would remain visible to the right of the new fill.
    CopyLevelImage(m_bar.hDC, 0, 0, m_empty, m_empty.width);
    CopyLevelImage(m_bar.hDC, 0, 0, m_full, FullBarWidth(steps));
}

void CVolumeBarPainter::DrawButtonsInto(HDC dest)
{
    BarImageList.DrawWhole(dest, MuteImage(IsMuted()), MUTE_BUTTON_X, BAR_PART_TOP);
    BarImageList.DrawWhole(dest, BAR_IMG_DOWN, DOWN_BUTTON_X, BAR_PART_TOP);
    BarImageList.DrawWhole(dest, BAR_IMG_UP, UP_BUTTON_X, BAR_PART_TOP);
}

void CVolumeBarPainter::DrawVolumeBar(HWND wnd)
{
    WindowDC dc(wnd);
    // The strip is built without level and number, so a caller that needs them has to draw them
    // afterwards.
    BarImageList.DrawWhole(m_strip.hDC, BAR_IMG_BACKGROUND, 0, 0);
    DrawButtonsInto(m_strip.hDC);
    if (dc.Get() != nullptr && m_strip.hDC != nullptr) {
        BitBlt(dc.Get(), 0, 0, VOLUMEBAR_WIDTH, VOLUMEBAR_HEIGHT, m_strip.hDC, 0, 0, SRCCOPY);
    }
}

void CVolumeBarPainter::DrawVolumeLevel(HWND wnd, unsigned level, BOOL dragging)
{
    WindowDC dc(wnd);
    if (dc.Get() == nullptr) {
        return;
    }
    // While dragging, the slider's own step counts as filled.
    const unsigned steps = dragging ? level + 1u : level;
    ComposeLevelBar(steps);
    if (m_bar.hDC != nullptr) {
        BitBlt(dc.Get(), LEVEL_BAR_X, BAR_PART_TOP, LEVEL_BAR_WIDTH, BAR_PART_HEIGHT, m_bar.hDC, 0, 0, SRCCOPY);
    }
    // The number uses the same count as the fill: dragging at index 3 gives four filled steps and
    // the glyph for 4.
    DrawNumberGlyph(dc.Get(), NumberGlyphFor(steps));
}

void CVolumeBarPainter::DrawBarButton(HWND wnd, int hit, BOOL pressed)
{
    WindowDC dc(wnd);
    const bool muted = IsMuted();
    switch (hit) {
    case DO_BTN_MUTE:
        if (muted && g_CSharedInfo.usVolumeLevel == 0) {
            return;  // nothing to unmute to
        }
        BarImageList.DrawWhole(dc.Get(), pressed ? (muted ? BAR_IMG_MUTED_PRESSED : BAR_IMG_UNMUTED_PRESSED)
                                                 : MuteImage(muted),
                               MUTE_BUTTON_X, BAR_PART_TOP);
        return;
    case DO_BTN_DOWN:
        BarImageList.DrawWhole(dc.Get(), pressed ? BAR_IMG_DOWN_PRESSED : BAR_IMG_DOWN, DOWN_BUTTON_X, BAR_PART_TOP);
        return;
    case DO_BTN_UP:
        BarImageList.DrawWhole(dc.Get(), pressed ? BAR_IMG_UP_PRESSED : BAR_IMG_UP, UP_BUTTON_X, BAR_PART_TOP);
        return;
    default:
        // A hit outside the three buttons redraws all of them released, which removes a pressed
        // image left behind when the finger slid off a button.
        DrawButtonsInto(dc.Get());
        return;
    }
}

// Takes the state from the argument and not from g_CSharedInfo, so the picture follows what the
// caller asks for.
void CVolumeBarPainter::DrawMuteButton(HWND wnd, BOOL muted)
{
    DrawImage(wnd, MuteImage(muted != FALSE), MUTE_BUTTON_X, BAR_PART_TOP);
}

void CVolumeBarPainter::DrawImage(HWND wnd, unsigned key, int x, int y)
{
    WindowDC dc(wnd);
    BarImageList.DrawWhole(dc.Get(), key, x, y);
}

void CVolumeBarPainter::Paint(HWND wnd, HDC paintDC)
{
    // Level and mute are read once, so the strip and the direct draw below use the same shown
    // value.
    const unsigned level = g_CSharedInfo.usVolumeLevel;
    const bool muted = IsMuted();
    // Muted, the bar reads 0 whatever level it will come back to.
    const unsigned shown = muted ? 0u : level;
    HDC strip = m_strip.hDC;
    // The background covers the whole strip and therefore comes first; the full level image comes
    // after the empty one, over its left part.
    BarImageList.DrawWhole(strip, BAR_IMG_BACKGROUND, 0, 0);
    DrawNumberGlyph(strip, NumberGlyphFor(shown));
    CopyLevelImage(strip, LEVEL_BAR_X, BAR_PART_TOP, m_empty, m_empty.width);
    DrawButtonsInto(strip);
    CopyLevelImage(strip, LEVEL_BAR_X, BAR_PART_TOP, m_full, FullBarWidth(shown));
    // This draw reaches the whole window, not only the repainted part, so it shows the same
    // level as the strip does.
    DrawVolumeLevel(wnd, shown, FALSE);
    // The strip already contains number, level and buttons, so this one copy completes the paint
    // without showing the separate steps.
    if (paintDC != nullptr && strip != nullptr) {
        BitBlt(paintDC, 0, 0, VOLUMEBAR_WIDTH, VOLUMEBAR_HEIGHT, strip, 0, 0, SRCCOPY);
    }
}
