// The CE-only image functions.
//   SHLoadDIBitmap: the shell's loader of a BMP file, by path; a DIB section or null.
//   TransparentImage: a colour-keyed copy whose source is a DC or a bitmap (msimg32's
//   TransparentBlt takes a DC only).
#include <ce/windows.h>

HBITMAP SHLoadDIBitmap(LPCSTR path)
{
    if (path == nullptr)
        return nullptr;
    return static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparentColor)
{
    if (src == nullptr)
        return FALSE;
    if (::GetObjectType(src) != OBJ_BITMAP)
        return ::TransparentBlt(dest, x, y, width, height, static_cast<HDC>(src), srcX, srcY, srcWidth, srcHeight,
                                transparentColor);
    HDC source = ::CreateCompatibleDC(dest);
    if (source == nullptr)
        return FALSE;
    HGDIOBJ previous = ::SelectObject(source, src);
    const BOOL done =
        ::TransparentBlt(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, transparentColor);
    ::SelectObject(source, previous);
    ::DeleteDC(source);
    return done;
}
