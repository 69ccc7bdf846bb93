/*
 * Each object owns at most one GDI handle. The create and load calls hand their new handle to
 * Attach, which refuses a null one, so a failed creation comes back as FALSE. Detach gives the
 * handle up without deleting it, while the destructor deletes whatever is still held.
 */
#include "fw/CBitmap.h"
#include "fw/CBrush.h"
#include "fw/CDC.h"
#include "fw/CFont.h"
#include "fw/CGdiObject.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (object == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach empties the object before GDI is called, so m_hObject is null even if the deletion
    // fails, and a second call returns FALSE.
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return m_hObject ? ::GetObject(m_hObject, size, buffer) : 0;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    // The program's own module: on desktop Windows a null instance names the system's bitmaps.
    return Attach(::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(resourceId)));
}

int CBitmap::GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) { return Attach(::CreateFontIndirect(logFont)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
