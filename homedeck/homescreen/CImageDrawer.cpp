/*
 * Draws bitmaps from the shared image table, addressed by key, onto a device context. The public
 * draw methods only work out the position, size and source offset; CopyKey does the one real copy
 * for all of them. An unknown key or a row without a bitmap draws nothing and reports nothing.
 */
#include "homescreen/CImageDrawer.h"

#include <fw/CDC.h>

CImageDrawer g_ImageDrawer;

namespace {
// CopyKey tests for exactly this value, separately for width and height; other sizes are used as
// given.
constexpr int kOwnSize = -1;
}

void CImageDrawer::DrawAtHome(CDC* dc, int key)
{
    const ImageRow* row = MyImgList::FindRow(key);
    if (row != nullptr)
        CopyKey(dc, key, {row->x, row->y, kOwnSize, kOwnSize, 0, 0, SRCCOPY});
}

void CImageDrawer::DrawAt(CDC* dc, int key, int x, int y)
{
    CopyKey(dc, key, {x, y, kOwnSize, kOwnSize, 0, 0, SRCCOPY});
}

void CImageDrawer::DrawAtRop(CDC* dc, int key, int x, int y, DWORD rop)
{
    CopyKey(dc, key, {x, y, kOwnSize, kOwnSize, 0, 0, rop});
}

void CImageDrawer::DrawTopLeft(CDC* dc, int key, int x, int y, int w, int h)
{
    CopyKey(dc, key, {x, y, w, h, 0, 0, SRCCOPY});
}

void CImageDrawer::DrawRegion(CDC* dc, int key, int x, int y, int w, int h, int sx, int sy, DWORD rop)
{
    CopyKey(dc, key, {x, y, w, h, sx, sy, rop});
}

// The setting lasts until the next call and affects every draw method, so a caller that turns it
// on has to turn it off again, as CPopupDlg::DrawContent does.
void CImageDrawer::SetTransparent(int flag, COLORREF keyColour)
{
    m_images.m_bTransparent = flag;
    m_images.m_crTransparent = keyColour;
}

void CImageDrawer::DrawFrame(CDC* dc, int key, int count, int index, int x, int y, DWORD rop)
{
    const ImageRow* row = MyImgList::FindRow(key);
    // A state outside the strip has no frame to show (and a count below 1 no frame width).
    if (row == nullptr || row->bitmap == nullptr || count < 1 || index < 0 || index >= count)
        return;
    BITMAP info{};
    if (GetObject(row->bitmap, sizeof info, &info) == 0)
        return;
    // Frames lie side by side at equal width. A strip 270 wide with 10 frames gives 27 each, so
    // index 3 is copied from x 81. A remainder of the division is left out at the right edge.
    const int frameWidth = info.bmWidth / count;
    // A -1 in either coordinate discards both and uses the image's place from the table.
    if (x == -1 || y == -1) {
        x = row->x;
        y = row->y;
    }
    CopyKey(dc, key, {x, y, frameWidth, info.bmHeight, index * frameWidth, 0, rop});
}

void CImageDrawer::CopyKey(CDC* dc, int key, Copy copy)
{
    const ImageRow* row = MyImgList::FindRow(key);
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || row == nullptr || row->bitmap == nullptr)
        return;
    HDC source = CreateCompatibleDC(dc->GetSafeHdc());
    if (source == nullptr)
        return;
    HGDIOBJ previous = SelectObject(source, row->bitmap);
    BITMAP info{};
    GetObject(row->bitmap, sizeof info, &info);
    const int w = copy.w == kOwnSize ? info.bmWidth : copy.w;
    const int h = copy.h == kOwnSize ? info.bmHeight : copy.h;
    if (m_images.m_bTransparent != 0) {
        // The colour key replaces the raster operation: same size, no stretching.
        TransparentBlt(dc->GetSafeHdc(), copy.x, copy.y, w, h, source, copy.sx, copy.sy, w, h,
                       m_images.m_crTransparent);
    } else {
        BitBlt(dc->GetSafeHdc(), copy.x, copy.y, w, h, source, copy.sx, copy.sy, copy.rop);
    }
    // The bitmap belongs to the shared table and can be selected into only one device context at a
    // time, so it is released before the temporary context is deleted.
    SelectObject(source, previous);
    DeleteDC(source);
}
