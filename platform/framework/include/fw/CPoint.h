/*
 * A POINT that starts at the origin and can be compared, moved and built from a mouse message.
 */
#pragma once

#include <ce/windows.h>

// A point with the small conveniences the programs use.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    // Both halves are read as signed, so 0xFFFF0005 gives x 5 and y -1.
    explicit CPoint(LPARAM lParam) : POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)} {}
    CPoint(const POINT& p) : POINT(p) {}

    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
    void Offset(int dx, int dy) { x += dx; y += dy; }
};
