// Shared plumbing of the GDI entry points: the table lock, handle lookups that set the last
// error, and clip arithmetic.
#pragma once

#include "GdiConvert.h"
#include "GdiTable.h"

#include <mutex>
#include <vector>

namespace gdi {

// Holds the table lock for the duration of one API call.
class GdiCall {
public:
    GdiCall() : table_(GdiTable::instance()), lock_(table_.mutex()) {}

    GdiTable& table() { return table_; }
    // The DC, or null with ERROR_INVALID_HANDLE set.
    DeviceContext* dc(HDC hdc);
    std::shared_ptr<GdiObject> object(HGDIOBJ handle);
    // The surface of a DC's target or of a bitmap handle (TransparentImage takes either).
    gfx::Surface* sourceSurface(HANDLE source, gfx::Point& origin);

private:
    GdiTable& table_;
    std::lock_guard<std::recursive_mutex> lock_;
};

// The clip rectangles that also lie inside `limit`.
std::vector<gfx::Rect> clipWithin(std::span<const gfx::Rect> clip, const gfx::Rect& limit);

// The colour of a brush handle, which may also be a system colour index + 1; false for a hollow
// or unknown brush.
bool brushColour(GdiCall& call, HBRUSH brush, COLORREF& colour);

}  // namespace gdi
