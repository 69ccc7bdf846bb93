// Drawing of the volume bar. It keeps two off-screen buffers compatible with the screen (the
// 330 x 39 level bar and the whole 680 x 83 strip) and two memory contexts holding the empty
// and the full level bar, from the frame's construction to its destruction. Every drawing
// operation fetches the window's device context and releases it at once; on a hidden window
// nothing shows. All copies are opaque (SRCCOPY) and read from BarImageList.
#pragma once

#include <ce/windows.h>

class CVolumeBarPainter {
public:
    CVolumeBarPainter() = default;
    CVolumeBarPainter(const CVolumeBarPainter&) = delete;
    CVolumeBarPainter& operator=(const CVolumeBarPainter&) = delete;
    ~CVolumeBarPainter();

    void CreateBuffers();
    void ReleaseBuffers();

    // Background and buttons through the strip buffer onto the window.
    void DrawVolumeBar(HWND wnd);
    // The level bar filled for `level` levels (one more while dragging) and its number.
    void DrawVolumeLevel(HWND wnd, unsigned level, BOOL dragging);
    // A button pressed or released; any other hit redraws all three buttons released.
    void DrawBarButton(HWND wnd, int hit, BOOL pressed);
    void DrawMuteButton(HWND wnd, BOOL muted);
    // One image at (x, y) of the window.
    void DrawImage(HWND wnd, unsigned key, int x, int y);
    // WM_PAINT: the whole strip composed in its buffer and copied to the painted DC.
    void Paint(HWND wnd, HDC paintDC);

private:
    struct LevelImage {
        HDC hDC = nullptr;
        HGDIOBJ hPrevious = nullptr;
        int width = 0;
        int height = 0;
    };
    struct Buffer {
        HDC hDC = nullptr;
        HBITMAP hBitmap = nullptr;
        HGDIOBJ hPrevious = nullptr;
    };

    static void CreateBuffer(HDC screen, Buffer& buffer, int width, int height);
    static void ReleaseBuffer(Buffer& buffer);
    static void HoldLevelImage(HDC screen, LevelImage& image, unsigned key);
    static void ReleaseLevelImage(LevelImage& image);
    static void CopyLevelImage(HDC dest, int x, int y, const LevelImage& image, int width);

    // The level bar buffer showing `steps` levels.
    void ComposeLevelBar(unsigned steps);
    void DrawButtonsInto(HDC dest);

    Buffer m_bar;
    Buffer m_strip;
    LevelImage m_empty;
    LevelImage m_full;
};
