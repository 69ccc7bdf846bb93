/*
 * Wraps the GDI calls that take a device context, so that callers work with objects instead of raw
 * handles. A CDC starts empty and gets its handle from Attach or CreateCompatibleDC; the drawing,
 * text and selection methods then pass that handle on to GDI. Which of the two supplied it decides
 * whether the destructor deletes it.
 */
#pragma once

#include "CPoint.h"
#include "CRect.h"
#include "CSize.h"

#include <ce/windows.h>

#include <string>

class CGdiObject;
class CBitmap;
class CFont;
class CBrush;

// A device context. A CDC either owns its HDC (CreateCompatibleDC, deleted with the object)
// or merely wraps one (Attach / FromHandle, never deleted here).
class CDC {
public:
    CDC() = default;
    // A copy would share the handle, and two owners would both delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // Wraps a handle for the duration of a call; the handle stays the caller's.
    static CDC* FromHandle(HDC hdc);

    // Refuses a null handle, and refuses to replace one already held; Detach first.
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* reference);
    // Empties the object in either case, but deletes the handle and reports success only when it
    // was created here.
    BOOL DeleteDC();

    // Returns null even on success, unlike the typed overloads below, which return a wrapper of
    // the previous object for restoring it later.
    CGdiObject* SelectObject(CGdiObject* object);
    CBitmap* SelectObject(CBitmap* bitmap);
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    HGDIOBJ SelectObject(HGDIOBJ object);

    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                    int srcHeight, DWORD rop);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                        int srcHeight, UINT transparentColor);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    int DrawText(const char* text, int count, LPRECT rect, UINT format);
    int DrawText(const std::string& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, const std::string& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const std::string& text);
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const std::string& text) const;
    int GetDeviceCaps(int index) const;

private:
    bool m_owned = false;  // created here, so deleted here
};
