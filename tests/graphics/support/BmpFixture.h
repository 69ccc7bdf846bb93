#pragma once

#include <unitgraphics/Surface.h>

#include <array>
#include <cstdint>
#include <vector>

// Builds small BMP files byte by byte, independently of the decoder under test: the pixels are
// given as the colours they must decode to, and the fixture encodes them in the chosen format.
struct BmpFixture {
    enum class Header { Core, Info, V5 };

    int width = 5;
    int height = 3;
    int bitCount = 24;
    bool topDown = false;
    bool bitfields = false;
    Header header = Header::Info;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue (bitfields only)
    std::vector<gfx::Pixel> palette;       // for 1, 4 and 8 bits per pixel
    std::vector<gfx::Pixel> pixels;        // width x height, top row first

    // The colours a test image decodes to: a pattern that differs in every pixel and channel
    // and that the format can represent exactly.
    void fillPattern();
    std::vector<std::uint8_t> encode() const;
    int headerBytes() const;
    std::size_t pixelDataOffset() const;

private:
    std::uint32_t packDirect(gfx::Pixel p) const;
    int paletteIndex(gfx::Pixel p) const;
};
