/*
 * Loads the bar's bitmaps from the executable's resources and copies them, whole or in part, to a
 * device context. Load must run before drawing, since Find passes over entries without a bitmap.
 * DrawWhole supplies the stored size and leaves the clipping and copying to Draw.
 */
#include "wardkeep/device/CBarImageList.h"

#include "wardkeep/settings/Trace.h"

#include <algorithm>

constinit CBarImageList BarImageList;

void CBarImageList::Load()
{
    // The key is set even when loading fails. A repeated call keeps the bitmaps already there,
    // which would otherwise leak, and retries only the empty entries. Key 5 is resource 135.
    for (unsigned key = 0; key < BAR_IMAGE_COUNT; ++key) {
        Entry& entry = m_entries[key];
        entry.key = key;
        if (entry.hBitmap != nullptr) {
            continue;
        }
        const unsigned resource = BAR_IMAGE_FIRST_RESOURCE + key;
        entry.hBitmap = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(resource));
        if (entry.hBitmap == nullptr) {
            DebugTrace("Image not found: %d\r\n", static_cast<int>(resource));
            continue;
        }
        BITMAP info{};
        GetObject(entry.hBitmap, sizeof info, &info);
        entry.width = info.bmWidth;
        entry.height = info.bmHeight;
    }
}

void CBarImageList::Release()
{
    for (Entry& entry : m_entries) {
        if (entry.hBitmap != nullptr) {
            DeleteObject(entry.hBitmap);
        }
        // Keeping the key and clearing the handle prevents a second delete and lets Load fill the
        // entry again.
        entry = Entry{entry.key, nullptr, 0, 0};
    }
}

const CBarImageList::Entry* CBarImageList::Find(unsigned key) const
{
    for (const Entry& entry : m_entries) {
        if (entry.hBitmap != nullptr && entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

void CBarImageList::Draw(HDC dest, unsigned key, int x, int y, int srcX, int srcY, int width, int height) const
{
    const Entry* entry = Find(key);
    if (entry == nullptr || dest == nullptr) {
        return;
    }
    // For an image 100 wide, srcX 80 and width 50 leave 20 to copy. A part starting beyond the
    // edge comes out zero or negative and is dropped below.
    width = std::min(width, entry->width - srcX);
    height = std::min(height, entry->height - srcY);
    if (width <= 0 || height <= 0) {
        return;
    }
    // A drawing context lives for one draw call only.
    HDC source = CreateCompatibleDC(dest);
    if (source == nullptr) {
        return;
    }
    HGDIOBJ previous = SelectObject(source, entry->hBitmap);
    BitBlt(dest, x, y, width, height, source, srcX, srcY, SRCCOPY);
    // The bitmap must leave the context before the context goes: while selected it could not be
    // deleted or selected into another one.
    SelectObject(source, previous);
    DeleteDC(source);
}

void CBarImageList::DrawWhole(HDC dest, unsigned key, int x, int y) const
{
    const Entry* entry = Find(key);
    if (entry != nullptr) {
        Draw(dest, key, x, y, 0, 0, entry->width, entry->height);
    }
}
