// The process's GDI handles: objects and device contexts (see HandleSlots for how values are
// given out). Every API call holds `mutex()` while it works on the table or on pixels.
#pragma once

#include "DeviceContext.h"
#include "GdiObject.h"
#include "HandleSlots.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdi {

class GdiTable {
public:
    static GdiTable& instance();

    std::recursive_mutex& mutex() { return mutex_; }

    HGDIOBJ add(GdiObject object);
    std::shared_ptr<GdiObject> find(HGDIOBJ handle) const;
    // Drops the handle; an object still selected into a DC lives on until it is deselected.
    bool remove(HGDIOBJ handle);
    HGDIOBJ stock(int id);

    HDC addDc(std::unique_ptr<DeviceContext> dc);
    DeviceContext* findDc(HDC hdc) const;
    std::unique_ptr<DeviceContext> takeDc(HDC hdc);

    // Selects an object into a DC and returns the handle it replaces (null when it cannot be
    // selected there).
    HGDIOBJ select(HDC hdc, DeviceContext& dc, HGDIOBJ handle);
    // Lets go of everything a DC holds before it is deleted.
    void releaseSelections(DeviceContext& dc);

private:
    GdiTable();
    void makeStockObjects();

    mutable std::recursive_mutex mutex_;
    HandleSlots<std::shared_ptr<GdiObject>> objects_;
    HandleSlots<std::unique_ptr<DeviceContext>> dcs_;
    std::unordered_map<int, HGDIOBJ> stock_;
};

// The stock bitmap every memory DC starts with: 1 x 1, black.
constexpr int kStockBitmap = 0x100;

}  // namespace gdi
