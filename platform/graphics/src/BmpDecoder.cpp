/*
 * Turns the bytes of a BMP file into an owning top-down Surface, or gives an empty one when the
 * input is refused. decode reads the header, lets validate bound the size and settle the channel
 * masks, builds the channels and the palette, and then checks that the pixel rows lie inside the
 * data before converting them one by one. That order matters, because the later steps read without
 * checks of their own and rely on what the earlier ones established. decodeFile loads a file of
 * bounded size into memory and hands it to decode.
 */
#include "unitgraphics/BmpDecoder.h"

#include <array>
#include <bit>
#include <fstream>
#include <optional>
#include <vector>

namespace gfx {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kOs2HeaderBytes = 64;

// Bounds-checked little-endian reads: every access says whether it was inside the data.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool has(std::uint64_t offset, std::uint64_t count) const
    {
        // Written as a subtraction because offset + count could wrap for huge values; the first
        // test keeps the difference from going below zero.
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::optional<std::uint32_t> u16(std::uint64_t at) const
    {
        if (!has(at, 2))
            return std::nullopt;
        return static_cast<std::uint32_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::uint64_t at) const
    {
        if (!has(at, 4))
            return std::nullopt;
        return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    // Unchecked, unlike u16 and u32: the caller must have tested the range with has.
    const std::uint8_t* at(std::uint64_t offset) const { return bytes_.data() + offset; }
    std::uint64_t size() const { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
};

// One colour channel given by a bit mask, scaled to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    std::uint32_t mask = 0;

    static std::optional<Channel> fromMask(std::uint32_t mask)
    {
        Channel c;
        c.mask = mask;
        // A zero mask is valid and leaves bits at 0, so the channel reads as 0. Palette and 24-bit
        // images pass through here with all three masks zero.
        if (mask == 0)
            return c;
        c.shift = std::countr_zero(mask);
        // Shifted down, a contiguous run is one less than a power of two and shares no bit with
        // its successor: 0x7C00 gives 0x1F & 0x20 = 0, whereas a run of 5 gives 5 & 6 = 4 and is
        // refused.
        const std::uint32_t run = mask >> c.shift;
        if ((run & (run + 1)) != 0)
            return std::nullopt;  // the bits of a channel must be contiguous
        c.bits = std::popcount(run);
        return c;
    }
    std::uint32_t extract(std::uint32_t value) const
    {
        if (bits == 0)
            return 0;
        std::uint32_t v = (value & mask) >> shift;
        // Wide channels keep their top 8 bits. Narrower ones are scaled with rounding so that the
        // largest value reaches 255: a 5-bit 16 becomes (16 * 255 + 15) / 31 = 132.
        if (bits > 8)
            return v >> (bits - 8);
        const std::uint32_t max = (1u << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

struct Header {
    // The sizes are 64-bit so that negating the height and multiplying the two cannot overflow for
    // any 32-bit values in the file.
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive: bottom-up
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t headerBytes = 0;
    std::uint64_t paletteOffset = 0;
    std::uint32_t paletteEntryBytes = 4;
    std::array<std::uint32_t, 3> masks{};
};

std::optional<Header> readHeader(const Reader& r)
{
    Header h;
    const auto headerBytes = r.u32(kFileHeaderBytes);
    // The whole declared header must be present. This is what makes the dereferenced reads below
    // valid: they reach byte 11 of a 12-byte header and byte 35 of one with at least 40.
    if (!headerBytes || !r.has(kFileHeaderBytes, *headerBytes))
        return std::nullopt;
    h.headerBytes = *headerBytes;
    const std::uint64_t base = kFileHeaderBytes;
    if (h.headerBytes == kCoreHeaderBytes) {
        // Sizes are unsigned 16-bit values here, so the height is never negative and the rows are
        // bottom-up. Palette entries have three bytes, without the unused fourth.
        h.width = *r.u16(base + 4);
        h.height = *r.u16(base + 6);
        if (*r.u16(base + 8) != 1)
            return std::nullopt;
        h.bitCount = *r.u16(base + 10);
        h.paletteEntryBytes = 3;
        h.paletteOffset = base + h.headerBytes;
        return h;
    }
    if (h.headerBytes < kInfoHeaderBytes)
        return std::nullopt;
    h.width = static_cast<std::int32_t>(*r.u32(base + 4));
    h.height = static_cast<std::int32_t>(*r.u32(base + 8));
    if (*r.u16(base + 12) != 1)
        return std::nullopt;
    h.bitCount = *r.u16(base + 14);
    h.compression = *r.u32(base + 16);
    h.colorsUsed = *r.u32(base + 32);
    h.paletteOffset = base + h.headerBytes;
    const bool masked = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    if (masked && h.headerBytes == kOs2HeaderBytes)
        return std::nullopt;  // compression 3 means Huffman coding in that header: not supported
    if (masked) {
        // Masks live in the header from version 2 on, otherwise right after it.
        const std::uint64_t maskAt = h.headerBytes >= 52 ? base + kInfoHeaderBytes : h.paletteOffset;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto m = r.u32(maskAt + 4 * i);
            if (!m)
                return std::nullopt;
            h.masks[i] = *m;
        }
        // Masks stored after the header push back what follows them. Since validate refuses masks
        // for palette images, this offset then matters only as the default start of the pixels.
        if (h.headerBytes < 52)
            h.paletteOffset += h.compression == kBiAlphaBitfields ? 16 : 12;
    }
    return h;
}

// Besides judging the header, this fills in the masks of uncompressed 16-bit (5-5-5) and 32-bit
// images, so it must run before the channels are built.
bool validate(Header& h)
{
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return false;
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    // With both factors at least 1, this limit also bounds each of them, so the later casts to int
    // lose nothing.
    if (h.width * rows > Surface::kMaxPixels)
        return false;
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return h.compression == kBiRgb;
    case 16:
    case 32:
        if (h.compression == kBiRgb) {
            h.masks = h.bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                       : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
            return true;
        }
        return h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    default:
        return false;
    }
}

// For indexed images the result has 2^bitCount entries however few the file stores, so no index
// that decodeRow extracts can be out of range. A 4-bit image with 10 colours gets those 10 and 6
// black ones.
std::vector<Pixel> readPalette(const Reader& r, const Header& h)
{
    std::vector<Pixel> palette;
    if (h.bitCount > 8)
        return palette;
    const std::uint32_t maxColours = 1u << h.bitCount;
    std::uint32_t count = h.colorsUsed == 0 || h.colorsUsed > maxColours ? maxColours : h.colorsUsed;
    // A palette cut short by the end of the file keeps the entries that are there; the missing
    // ones read as black.
    while (count > 0 && !r.has(h.paletteOffset, std::uint64_t{count} * h.paletteEntryBytes))
        --count;
    palette.assign(maxColours, Pixel{0});
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = r.at(h.paletteOffset + std::uint64_t{i} * h.paletteEntryBytes);
        palette[i] = makePixel(e[2], e[1], e[0]);
    }
    return palette;
}

void decodeRow(const std::uint8_t* src, Pixel* dst, int width, const Header& h, const std::vector<Pixel>& palette,
               const std::array<Channel, 3>& channels)
{
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8: {
        const int bits = static_cast<int>(h.bitCount);
        const int perByte = 8 / bits;
        const std::uint32_t mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - bits * (x % perByte + 1);
            dst[x] = palette[(src[x / perByte] >> shift) & mask];
        }
        return;
    }
    case 24:
        for (int x = 0; x < width; ++x, src += 3)
            dst[x] = makePixel(src[2], src[1], src[0]);
        return;
    // Only 16 and 32 bits arrive here, as validate refuses the other counts.
    default: {
        const int bytes = static_cast<int>(h.bitCount / 8);
        for (int x = 0; x < width; ++x, src += bytes) {
            std::uint32_t v = src[0] | (src[1] << 8);
            if (bytes == 4)
                v |= (static_cast<std::uint32_t>(src[2]) << 16) | (static_cast<std::uint32_t>(src[3]) << 24);
            dst[x] = makePixel(static_cast<int>(channels[0].extract(v)), static_cast<int>(channels[1].extract(v)),
                               static_cast<int>(channels[2].extract(v)));
        }
        return;
    }
    }
}

}  // namespace

Surface BmpDecoder::decode(std::span<const std::uint8_t> bytes)
{
    const Reader r(bytes);
    // The 26 bytes required here also cover the unconditional read of the data offset at byte 10
    // further down.
    if (!r.has(0, kFileHeaderBytes + kCoreHeaderBytes) || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    std::optional<Header> header = readHeader(r);
    if (!header || !validate(*header))
        return {};
    const Header& h = *header;
    std::array<Channel, 3> channels;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto c = Channel::fromMask(h.masks[i]);
        if (!c)
            return {};
        channels[i] = *c;
    }
    const std::vector<Pixel> palette = readPalette(r, h);

    const int width = static_cast<int>(h.width);
    const int rows = static_cast<int>(h.height < 0 ? -h.height : h.height);
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits make 72 bits, and (72 + 31) / 32
    // * 4 = 12 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    std::uint64_t dataAt = *r.u32(10);
    // A zero offset is taken to mean that the pixels follow the palette, or the header and masks
    // when there is no palette.
    if (dataAt == 0)
        dataAt = h.paletteOffset + palette.size() * h.paletteEntryBytes;
    // This one test covers all rows, so decodeRow needs none. Coming before the allocation, it
    // also stops a tiny file that claims a huge picture from costing memory.
    if (dataAt < kFileHeaderBytes + h.headerBytes || !r.has(dataAt, stride * rows))
        return {};

    Surface out(width, rows);
    if (out.empty())
        return {};
    for (int fileRow = 0; fileRow < rows; ++fileRow) {
        // With a positive height the first row in the file is the bottom one: of 3 rows, file row
        // 0 lands on y = 2.
        const int y = h.height > 0 ? rows - 1 - fileRow : fileRow;
        decodeRow(r.at(dataAt + stride * fileRow), out.row(y), width, h, palette, channels);
    }
    return out;
}

Surface BmpDecoder::decodeFile(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read gives up instead of decoding a partly filled buffer. An empty file gets past
    // this test and is refused by decode.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return {};
    return decode(bytes);
}

}  // namespace gfx
