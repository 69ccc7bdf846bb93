// The drawing kit: ImageDrawer over the shared image table. It never loads the table itself, so
// destroying it releases nothing.
#pragma once

#include "homescreen/ImageDrawer.h"
#include "homescreen/MyImgList.h"

class CImageDrawer final : public ImageDrawer {
public:
    void DrawAtHome(CDC* dc, int key) override;
    void DrawAt(CDC* dc, int key, int x, int y) override;
    void DrawAtRop(CDC* dc, int key, int x, int y, DWORD rop) override;
    void DrawTopLeft(CDC* dc, int key, int x, int y, int w, int h) override;
    void DrawRegion(CDC* dc, int key, int x, int y, int w, int h, int sx, int sy, DWORD rop) override;
    void Hook() override {}
    void SetTransparent(int flag, COLORREF keyColour) override;
    void DrawFrame(CDC* dc, int key, int count, int index, int x, int y, DWORD rop) override;
    void OnDescriptionLoaded() override {}

    int IsTransparent() const { return m_images.m_bTransparent; }

private:
    // Where and what a copy takes; a negative w or h means the bitmap's own size.
    struct Copy {
        int x, y, w, h, sx, sy;
        DWORD rop;
    };
    void CopyKey(CDC* dc, int key, Copy copy);

    MyImgList m_images;
};

extern CImageDrawer g_ImageDrawer;
