#pragma once

#include "Rect.h"
#include "Surface.h"

#include <cstdint>
#include <span>

namespace gfx {

// The clip of a drawing call: rectangles in destination-surface coordinates. Pixels outside
// every rectangle, and outside the destination surface, are never written.
using ClipRects = std::span<const Rect>;

// Ternary raster operations, named by their truth-table byte (pattern 0xF0, source 0xCC,
// destination 0xAA): bit (4p + 2s + d) of the byte is the result for pattern bit p, source bit
// s and destination bit d.
namespace rop {
constexpr std::uint8_t Blackness = 0x00;
constexpr std::uint8_t NotSrcErase = 0x11;
constexpr std::uint8_t NotSrcCopy = 0x33;
constexpr std::uint8_t SrcErase = 0x44;
constexpr std::uint8_t DstInvert = 0x55;
constexpr std::uint8_t PatInvert = 0x5A;
constexpr std::uint8_t SrcInvert = 0x66;
constexpr std::uint8_t SrcAnd = 0x88;
constexpr std::uint8_t Nop = 0xAA;
constexpr std::uint8_t MergePaint = 0xBB;
constexpr std::uint8_t MergeCopy = 0xC0;
constexpr std::uint8_t SrcCopy = 0xCC;
constexpr std::uint8_t SrcPaint = 0xEE;
constexpr std::uint8_t PatCopy = 0xF0;
constexpr std::uint8_t PatPaint = 0xFB;
constexpr std::uint8_t Whiteness = 0xFF;

constexpr bool usesSource(std::uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
constexpr bool usesPattern(std::uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
// The result for one pixel, computed bit by bit (the unused byte comes out as 0).
Pixel evaluate(std::uint8_t code, Pixel pattern, Pixel source, Pixel dest);
}  // namespace rop

// A block of a surface given by a corner and a signed size: a negative width or height runs
// left or up from the corner, which lets a stretched copy mirror its source.
struct BlitArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Copies `dest` (destination coordinates) combining, pixel by pixel, the source block whose
// top-left is `srcPos`, the solid pattern colour and the destination. Pixels whose source lies
// outside the source surface are left alone. `src` may be null when the operation uses no source,
// and may be the destination itself (overlapping copies work as if the source were read first).
void bitBlt(Surface& dst, ClipRects clip, const Rect& dest, const Surface* src, Point srcPos, std::uint8_t code,
            Pixel pattern = 0);

// Fills `rect` with the operation applied to the pattern colour and the destination.
void patBlt(Surface& dst, ClipRects clip, const Rect& rect, std::uint8_t code, Pixel pattern);
void fillRect(Surface& dst, ClipRects clip, const Rect& rect, Pixel colour);

// Nearest-neighbour scaling of the source block onto the destination block; signs that differ
// between the two mirror the picture.
void stretchBlt(Surface& dst, ClipRects clip, const BlitArea& dest, const Surface& src, const BlitArea& source,
                std::uint8_t code, Pixel pattern = 0);

// Colour-keyed copy, same size or scaled: source pixels whose colour equals `key` (the unused
// byte ignored) leave the destination unchanged.
void transparentBlt(Surface& dst, ClipRects clip, const BlitArea& dest, const Surface& src, const BlitArea& source,
                    Pixel key);

// One pixel, when it lies inside the clip; false when it does not.
bool setPixel(Surface& dst, ClipRects clip, Point p, Pixel colour);

// A line from `from` up to but not including `to`, `width` pixels thick.
void drawLine(Surface& dst, ClipRects clip, Point from, Point to, Pixel colour, int width = 1);

// Blends `colour` into the destination through an 8-bit coverage mask (0 keeps the destination,
// 255 writes the colour) whose top-left pixel lands on `at`.
void blendMask(Surface& dst, ClipRects clip, Point at, const std::uint8_t* coverage, int width, int height,
               int pitch, Pixel colour);

}  // namespace gfx
