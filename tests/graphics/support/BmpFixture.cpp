/*
 * Encodes a small picture as a BMP file in one of several header, depth and mask layouts. The
 * format fields, and the palette for up to 8 bits per pixel, must be set first. Then fillPattern
 * chooses colours the format can hold exactly, and encode writes the headers, masks, palette and
 * rows in file order. Both read the same fields, so changing the size or format in between makes
 * the pixels no longer match.
 */
#include "BmpFixture.h"

#include <algorithm>
#include <bit>

namespace {

// Writes the low bytes of v, least significant first, as BMP requires: 2835 is 0x0B13, so four
// bytes give 13 0B 00 00.
void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Scales an 8-bit value to the width of the mask, with rounding, and moves it into place. For 200
// and mask 0x7C00 that is (200 * 31 + 127) / 255 = 24, shifted left by 10. The mask must be one
// unbroken run of bits; an empty one returns early because it gives no valid shift.
std::uint32_t packChannel(int value8, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t max = (1u << bits) - 1;
    return ((static_cast<std::uint32_t>(value8) * max + 127) / 255) << shift;
}

// What an 8-bit value becomes after a round trip through `bits` bits (rounded scaling back up).
int quantise(int value8, int bits)
{
    // With 5 bits, 200 becomes 24 and then (24 * 255 + 15) / 31 = 197. The width must be at least
    // 1, since 0 bits would make max 0, the divisor.
    const std::uint32_t max = (1u << bits) - 1;
    const std::uint32_t v = (static_cast<std::uint32_t>(value8) * max + 127) / 255;
    return static_cast<int>((v * 255 + max / 2) / max);
}

}  // namespace

int BmpFixture::headerBytes() const
{
    switch (header) {
    case Header::Core:
        return 12;
    case Header::V5:
        return 124;
    default:
        return 40;
    }
}

std::size_t BmpFixture::pixelDataOffset() const
{
    // Palette entries are three bytes after a core header and four after the others.
    const std::size_t entry = header == Header::Core ? 3 : 4;
    // Masks follow the 40-byte header as a separate block, whereas the V5 header contains them.
    // This sum has to agree with what encode writes before the rows.
    const std::size_t maskBytes = bitfields && header == Header::Info ? 12 : 0;
    return 14 + static_cast<std::size_t>(headerBytes()) + maskBytes + palette.size() * entry;
}

void BmpFixture::fillPattern()
{
    pixels.clear();
    // Without explicit masks, 16-bit pixels use five bits per channel and deeper ones eight.
    const std::array<std::uint32_t, 3> m =
        bitfields ? masks
                  : (bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x3E0, 0x1F}
                                    : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            if (bitCount <= 8) {
                // Colours are taken from the palette so that paletteIndex can find them again. The
                // palette must not be empty, as its size is the divisor.
                pixels.push_back(palette[static_cast<std::size_t>((i * 7 + y) % static_cast<int>(palette.size()))]);
                continue;
            }
            int r = (x * 53 + y * 17 + 11) & 0xFF, g = (x * 29 + y * 71 + 3) & 0xFF, b = (x * 13 + y * 97 + 200) & 0xFF;
            // Rounding each channel to its mask width first makes the stored colour equal the
            // decoded one.
            if (bitCount == 16 || bitfields) {
                r = quantise(r, std::popcount(m[0]));
                g = quantise(g, std::popcount(m[1]));
                b = quantise(b, std::popcount(m[2]));
            }
            pixels.push_back(gfx::makePixel(r, g, b));
        }
}

std::uint32_t BmpFixture::packDirect(gfx::Pixel p) const
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (!bitfields && bitCount == 16)
        return packChannel(r, 0x7C00) | packChannel(g, 0x3E0) | packChannel(b, 0x1F);
    // The pixel value already has blue in its low byte, so writing it low byte first gives the
    // blue, green, red order of the file.
    if (!bitfields)
        return p;
    return packChannel(r, masks[0]) | packChannel(g, masks[1]) | packChannel(b, masks[2]);
}

int BmpFixture::paletteIndex(gfx::Pixel p) const
{
    // A colour missing from the palette would yield palette.size(), which is no valid index. The
    // whole value is compared, including the unused byte.
    return static_cast<int>(std::find(palette.begin(), palette.end(), p) - palette.begin());
}

std::vector<std::uint8_t> BmpFixture::encode() const
{
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    const std::size_t offset = pixelDataOffset();
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put(out, offset + stride * height, 4);
    put(out, 0, 4);
    put(out, offset, 4);
    put(out, static_cast<std::uint32_t>(headerBytes()), 4);
    // 3 is BI_BITFIELDS, which tells the reader to use the masks; 0 means uncompressed.
    const std::uint32_t compression = bitfields ? 3 : 0;
    if (header == Header::Core) {
        put(out, static_cast<std::uint32_t>(width), 2);
        put(out, static_cast<std::uint32_t>(height), 2);
        put(out, 1, 2);
        put(out, static_cast<std::uint32_t>(bitCount), 2);
    } else {
        put(out, static_cast<std::uint32_t>(width), 4);
        // A negative height marks rows stored from the top down; the cast keeps its two's
        // complement bits.
        put(out, static_cast<std::uint32_t>(topDown ? -height : height), 4);
        put(out, 1, 2);
        put(out, static_cast<std::uint32_t>(bitCount), 2);
        put(out, compression, 4);
        put(out, stride * height, 4);
        put(out, 2835, 4);
        put(out, 2835, 4);
        put(out, palette.size(), 4);
        put(out, 0, 4);
        if (header == Header::V5) {
            for (std::uint32_t m : masks)
                put(out, bitfields ? m : 0, 4);
            put(out, 0, 4);  // alpha mask
            // Zeros fill the rest of the V5 header, so the palette or rows start at byte 138, as
            // pixelDataOffset computes.
            while (out.size() < 14 + 124)
                out.push_back(0);
        } else if (bitfields) {
            for (std::uint32_t m : masks)
                put(out, m, 4);
        }
    }
    for (gfx::Pixel p : palette) {
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p >> 16));
        if (header != Header::Core)
            out.push_back(0);
    }
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        // Bottom-up files begin with the last row: with height 3, file row 0 holds y = 2.
        const int y = topDown ? fileRow : height - 1 - fileRow;
        // Starting from zeros matters twice: packed indices are combined with OR, and the padding
        // bytes stay zero.
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const gfx::Pixel p = pixels[static_cast<std::size_t>(y * width + x)];
            if (bitCount <= 8) {
                const int index = paletteIndex(p);
                const int perByte = 8 / bitCount;
                // The leftmost pixel takes the highest bits. At 4 bits per pixel x = 0 shifts by 4
                // and x = 1 by 0; at 1 bit x = 0 shifts by 7.
                const int shift = 8 - bitCount * (x % perByte + 1);
                row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(index << shift);
                continue;
            }
            const std::uint32_t v = packDirect(p);
            for (int k = 0; k < bitCount / 8; ++k)
                row[static_cast<std::size_t>(x * bitCount / 8 + k)] = static_cast<std::uint8_t>(v >> (8 * k));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
