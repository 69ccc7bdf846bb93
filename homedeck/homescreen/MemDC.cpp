/*
 * Pairs a memory DC with its own bitmap, undoing a half-finished Create so that it can be tried
 * again.
 */
#include "homescreen/MemDC.h"

MemDC::~MemDC()
{
    Release();
}

int MemDC::Create(CDC* reference, int width, int height, int tag)
{
    if (m_bCreated != 0)
        return 0;
    if (!CreateCompatibleDC(reference))
        return 0;
    // Made from the reference, not from this DC: a new memory DC holds a monochrome bitmap, and a
    // compatible one would be monochrome too.
    if (!m_bitmap.CreateCompatibleBitmap(reference, width, height)) {
        DeleteDC();
        return 0;
    }
    m_hOldBitmap = SelectObject(m_bitmap.GetSafeHandle());
    m_nTag = tag;
    m_bCreated = 1;
    return 1;
}

void MemDC::Release()
{
    if (m_bCreated == 0)
        return;
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(m_hOldBitmap);
    m_bitmap.DeleteObject();
    DeleteDC();
    m_hOldBitmap = nullptr;
    m_bCreated = 0;
}
