/*
 * Maps handle values to shared GDI objects and to device contexts, which the table owns. A DC's
 * selections hold their own references beside the handle, so an object can outlive its entry in
 * the table. A bitmap that is not a stock object also records the DC it sits in, and selecting and
 * releasing have to keep that record in step. Lookups and changes take the recursive mutex
 * themselves, which lets them call one another and run under a GdiCall that already holds it.
 */
#include "GdiTable.h"

#include <cstring>

namespace gdi {

namespace {

// The tags fill the low kTagBits bits of a handle, so they must differ from each other and stay
// below 16. Slot 0 becomes 0x11 as an object and 0x12 as a DC.
constexpr unsigned kObjectTag = 0x1;
constexpr unsigned kDcTag = 0x2;

std::uintptr_t valueOf(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

GdiObject stockBrush(COLORREF colour, bool hollow = false) { return {GdiBrush{hollow, colour}, true}; }
GdiObject stockPen(COLORREF colour, int style = PS_SOLID) { return {GdiPen{style, 1, colour}, true}; }

GdiObject stockFont(int height)
{
    GdiFont f;
    f.logFont.lfHeight = height;
    f.logFont.lfWeight = FW_NORMAL;
    f.logFont.lfCharSet = DEFAULT_CHARSET;
    f.logFont.lfQuality = ANTIALIASED_QUALITY;
    return {f, true};
}

}  // namespace

GdiTable& GdiTable::instance()
{
    // Never destroyed: programs release bitmaps and DCs from the destructors of their own static
    // objects, which may run after this one would have been torn down.
    static GdiTable* const table = new GdiTable();
    return *table;
}

GdiTable::GdiTable() : objects_(kObjectTag), dcs_(kDcTag) { makeStockObjects(); }

// Runs from the constructor, so the defaults that addDc selects exist before the first DC is
// added.
void GdiTable::makeStockObjects()
{
    stock_[WHITE_BRUSH] = add(stockBrush(RGB(255, 255, 255)));
    stock_[LTGRAY_BRUSH] = add(stockBrush(RGB(192, 192, 192)));
    stock_[GRAY_BRUSH] = add(stockBrush(RGB(128, 128, 128)));
    stock_[DKGRAY_BRUSH] = add(stockBrush(RGB(64, 64, 64)));
    stock_[BLACK_BRUSH] = add(stockBrush(RGB(0, 0, 0)));
    stock_[NULL_BRUSH] = add(stockBrush(0, true));
    stock_[WHITE_PEN] = add(stockPen(RGB(255, 255, 255)));
    stock_[BLACK_PEN] = add(stockPen(RGB(0, 0, 0)));
    stock_[NULL_PEN] = add(stockPen(0, PS_NULL));
    stock_[SYSTEM_FONT] = add(stockFont(16));
    stock_[DEFAULT_GUI_FONT] = add(stockFont(-12));
    GdiBitmap one;
    one.surface = gfx::Surface(1, 1);
    stock_[kStockBitmap] = add(GdiObject{std::move(one), true});
}

HGDIOBJ GdiTable::add(GdiObject object)
{
    std::lock_guard lock(mutex_);
    return reinterpret_cast<HGDIOBJ>(objects_.add(std::make_shared<GdiObject>(std::move(object))));
}

std::shared_ptr<GdiObject> GdiTable::find(HGDIOBJ handle) const
{
    std::lock_guard lock(mutex_);
    const std::shared_ptr<GdiObject>* slot = objects_.find(valueOf(handle));
    // The copied pointer keeps the object alive for the caller even if its handle is removed once
    // the lock is released.
    return slot ? *slot : nullptr;
}

bool GdiTable::remove(HGDIOBJ handle)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<GdiObject>* slot = objects_.find(valueOf(handle));
    if (slot == nullptr)
        return false;
    if (!(*slot)->stock)
        objects_.take(valueOf(handle));
    return true;  // deleting a stock object is harmless and does nothing
}

HGDIOBJ GdiTable::stock(int id)
{
    std::lock_guard lock(mutex_);
    const auto it = stock_.find(id);
    return it == stock_.end() ? nullptr : it->second;
}

HDC GdiTable::addDc(std::unique_ptr<DeviceContext> dc)
{
    std::lock_guard lock(mutex_);
    // Taken before the move below, which leaves `dc` empty. The reference stays good when the slot
    // vector grows, because only the owning pointer moves and not the DeviceContext.
    DeviceContext& d = *dc;
    const HDC hdc = reinterpret_cast<HDC>(dcs_.add(std::move(dc)));
    // select refuses bitmaps for other kinds of DC, so only a memory DC gets the stock one.
    if (d.kind() == DeviceContext::Kind::Memory)
        select(hdc, d, stock(kStockBitmap));
    select(hdc, d, stock(WHITE_BRUSH));
    select(hdc, d, stock(BLACK_PEN));
    select(hdc, d, stock(SYSTEM_FONT));
    return hdc;
}

DeviceContext* GdiTable::findDc(HDC hdc) const
{
    std::lock_guard lock(mutex_);
    const std::unique_ptr<DeviceContext>* slot = dcs_.find(valueOf(hdc));
    return slot ? slot->get() : nullptr;
}

std::unique_ptr<DeviceContext> GdiTable::takeDc(HDC hdc)
{
    std::lock_guard lock(mutex_);
    std::unique_ptr<DeviceContext> dc = dcs_.take(valueOf(hdc));
    if (!dc)
        return nullptr;
    // Clears the bitmap's selectedInto mark, without which it could not be selected into another
    // DC after this one is gone.
    releaseSelections(*dc);
    return dc;
}

HGDIOBJ GdiTable::select(HDC hdc, DeviceContext& dc, HGDIOBJ handle)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<GdiObject> object = find(handle);
    if (!object)
        return nullptr;
    DeviceContext::Selection* slot = nullptr;
    switch (object->type()) {
    case OBJ_BITMAP: {
        GdiBitmap* b = object->bitmap();
        // Only memory DCs take bitmaps, and a bitmap sits in one DC at a time (the shared stock
        // bitmap excepted).
        if (dc.kind() != DeviceContext::Kind::Memory)
            return nullptr;
        // Selecting a bitmap again into the DC that already holds it is allowed.
        if (!object->stock && b->selectedInto != nullptr && b->selectedInto != hdc)
            return nullptr;
        if (!object->stock)
            b->selectedInto = hdc;
        slot = &dc.bitmap;
        // The old bitmap is unmarked only when it is a different object; otherwise reselecting the
        // current bitmap would erase the mark just set above.
        if (slot->object && slot->object != object && !slot->object->stock)
            slot->object->bitmap()->selectedInto = nullptr;
        break;
    }
    case OBJ_BRUSH:
        slot = &dc.brush;
        break;
    case OBJ_PEN:
        slot = &dc.pen;
        break;
    default:
        slot = &dc.font;
        break;
    }
    // Replacing slot->object drops this DC's reference to the old object. If that object's handle
    // was removed in the meantime, the value returned no longer resolves and cannot be selected
    // back.
    const HGDIOBJ previous = slot->handle;
    slot->handle = handle;
    slot->object = std::move(object);
    return previous;
}

void GdiTable::releaseSelections(DeviceContext& dc)
{
    std::lock_guard lock(mutex_);
    if (dc.bitmap.object && !dc.bitmap.object->stock)
        dc.bitmap.object->bitmap()->selectedInto = nullptr;
    dc.bitmap = {};
    dc.brush = {};
    dc.pen = {};
    dc.font = {};
}

}  // namespace gdi
