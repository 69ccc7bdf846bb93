/*
 * Implements the device context wrapper, mostly by forwarding to the GDI function of the same name
 * with the stored handle. Handle and ownership flag change together in Attach, Detach,
 * CreateCompatibleDC and DeleteDC, and the destructor relies on that flag. Two per-thread tables
 * supply wrapper objects for handles that have none at hand: one for FromHandle, one per object
 * type for what SelectObject replaces.
 */
#include "fw/CDC.h"

#include "fw/CBitmap.h"
#include "fw/CBrush.h"
#include "fw/CFont.h"

#include <memory>
#include <unordered_map>

namespace {
// Wrappers handed out by FromHandle. They own nothing and live as long as the process, one per
// handle value; a handle value that comes back later simply reuses its wrapper.
CDC* TemporaryWrapper(HDC hdc)
{
    // Per thread, so threads never share a wrapper and no lock is needed; the pointers end with
    // their thread.
    static thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> wrappers;
    // Creates an empty slot for a handle not seen before, which the test below then fills.
    auto& slot = wrappers[hdc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->Attach(hdc);
    }
    return slot.get();
}
}  // namespace

CDC::~CDC()
{
    // A merely attached handle is left alone, since its owner still has to release it.
    if (m_owned)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc) { return hdc ? TemporaryWrapper(hdc) : nullptr; }

BOOL CDC::Attach(HDC hdc)
{
    // Overwriting a held handle would lose it, and with it the duty to delete it if it was owned.
    if (hdc == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hdc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    // The caller now has the handle and any duty to delete it.
    m_owned = false;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* reference)
{
    // One handle per object: a second call fails until the first is deleted or detached.
    if (m_hDC != nullptr)
        return FALSE;
    // Without a reference, GDI makes a memory DC compatible with the screen.
    m_hDC = ::CreateCompatibleDC(reference ? reference->m_hDC : nullptr);
    // A failed creation leaves the object empty and unowned, so it can be tried again.
    m_owned = m_hDC != nullptr;
    return m_owned;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // Read before Detach, which clears the flag.
    const bool owned = m_owned;
    HDC hdc = Detach();
    return owned ? ::DeleteDC(hdc) : FALSE;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    // The previous object is not known as a wrapper here; callers keep their own.
    ::SelectObject(m_hDC, object ? object->m_hObject : nullptr);
    return nullptr;
}

namespace {
// Selects the object and returns a wrapper for the one it displaced, so that a caller can pass the
// result to SelectObject again to restore the DC. The typed overloads below differ only in the
// wrapper type.
template <class Wrapper>
Wrapper* SelectWrapped(HDC hdc, Wrapper* object)
{
    HGDIOBJ previous = ::SelectObject(hdc, object ? object->m_hObject : nullptr);
    // Nothing was displaced, as when the selection failed; no table entry is made.
    if (previous == nullptr)
        return nullptr;
    // One wrapper per previously selected handle, kept for the thread's life. It never owns the
    // handle: the object belongs to whoever created it.
    struct DetachThenDelete {
        void operator()(Wrapper* w) const
        {
            // Without this the wrapper's destructor would delete a GDI object that belongs to
            // someone else.
            w->Detach();
            delete w;
        }
    };
    // Each wrapper type has its own table, because this static belongs to the template instance.
    static thread_local std::unordered_map<HGDIOBJ, std::unique_ptr<Wrapper, DetachThenDelete>> previousObjects;
    auto& slot = previousObjects[previous];
    if (!slot) {
        slot.reset(new Wrapper());
        // Set once: the handle is the table's key, so a later hit finds the same value in place.
        slot->m_hObject = previous;
    }
    return slot.get();
}
}  // namespace

CBitmap* CDC::SelectObject(CBitmap* bitmap) { return SelectWrapped(m_hDC, bitmap); }
CFont* CDC::SelectObject(CFont* font) { return SelectWrapped(m_hDC, font); }
CBrush* CDC::SelectObject(CBrush* brush) { return SelectWrapped(m_hDC, brush); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight,
                        rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                         int srcHeight, UINT transparentColor)
{
    return ::TransparentBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth,
                            srcHeight, transparentColor);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // The brush exists for this one fill and is deleted straight after, so repeated calls use up
    // no GDI handles.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    // Turns a size into edges: x 10 and width 5 give right 15, and column 15 is not painted.
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

int CDC::DrawText(const char* text, int count, LPRECT rect, UINT format)
{
    return ::DrawText(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const std::string& text, LPRECT rect, UINT format)
{
    // The length is passed explicitly, so the text is not cut at an embedded null character.
    return ::DrawText(m_hDC, text.c_str(), static_cast<int>(text.size()), rect, format);
}

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    return ::TextOut(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const std::string& text)
{
    // The null last argument asks for the font's default character spacing.
    return ::ExtTextOut(m_hDC, x, y, options, rect, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    // Starts at zero, so a measurement that fails without writing yields an empty size.
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, count, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    return GetTextExtent(text.c_str(), static_cast<int>(text.size()));
}

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
