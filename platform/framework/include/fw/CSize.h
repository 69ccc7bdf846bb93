/*
 * A SIZE that starts at zero and compares by value; negative extents are kept as given.
 */
#pragma once

#include <ce/windows.h>

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(const SIZE& s) : SIZE(s) {}

    bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const CSize& other) const { return !(*this == other); }
};
