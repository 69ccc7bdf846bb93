// Bitmaps: creation, DIB sections, GetObject, the bitmap-file loader and resource bitmaps.
#include "GdiCall.h"

#include "gdi/BitmapResources.h"

#include <ce/unit_paths.h>

#include <unitgraphics/BmpDecoder.h>

#include <cstring>

using namespace gdi;

namespace {

// Last step of the bitmap creators here. `bitsPerPixel` and `dibSection` are recorded for
// GetObject to report; they do not alter the surface's own pixel format.
HBITMAP addBitmap(gfx::Surface surface, int bitsPerPixel, bool dibSection)
{
    // The creators pass their new surface on without checking that it got its memory, so an empty
    // one is turned into an error here.
    if (surface.empty()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    GdiBitmap b;
    b.surface = std::move(surface);
    b.bitsPerPixel = bitsPerPixel;
    b.dibSection = dibSection;
    return GdiTable::instance().add(GdiObject{std::move(b)});
}

// The width is widened to 64 bits before the multiplication: 65536 x 65536 would wrap to 0 in 32
// bits and pass the limit.
bool validSize(int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > gfx::Surface::kMaxPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// One row of CreateBitmap's bits (rows are padded to 16 bits) in the given depth.
void unpackRow(const std::uint8_t* src, gfx::Pixel* dst, int width, UINT bits)
{
    for (int x = 0; x < width; ++x) {
        switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 tests byte 1 with 0x80 >> 2 = 0x20. A
            // set bit is white, a clear one black.
            dst[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
            break;
        case 16: {
            const unsigned v = src[2 * x] | (src[2 * x + 1] << 8);  // 5-6-5
            // Each field is scaled so that its maximum becomes 255: a five-bit 31 gives 255 and a
            // 16 gives 16 * 255 / 31 = 131.
            dst[x] = gfx::makePixel(((v >> 11) & 0x1F) * 255 / 31, ((v >> 5) & 0x3F) * 255 / 63, (v & 0x1F) * 255 / 31);
            break;
        }
        case 24:
            // The bytes lie blue, green, red, while makePixel takes red first.
            dst[x] = gfx::makePixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        // This is the 32-bit case, since CreateBitmap lets no other depth through; the fourth byte
        // is ignored.
        default:
            dst[x] = gfx::makePixel(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            break;
        }
    }
}

// The bitmap counts as 32 bits deep whatever depth the file data had, because the decoder's
// surface is stored as it is.
HBITMAP fromBmpBytes(std::span<const unsigned char> bytes)
{
    gfx::Surface s = gfx::BmpDecoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (s.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return addBitmap(std::move(s), 32, false);
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    {
        // The DC is only checked, and a null one is allowed. The scope ends this GdiCall before
        // addBitmap goes to the table itself.
        GdiCall call;
        if (hdc != nullptr && call.dc(hdc) == nullptr)
            return nullptr;
    }
    // Always screen-compatible XRGB, even for a DC that still holds its 1 x 1 stock bitmap.
    if (!validSize(width, height))
        return nullptr;
    return addBitmap(gfx::Surface(width, height), 32, false);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (!validSize(width, height))
        return nullptr;
    // Colour data in several planes is refused, so unpackRow can assume packed pixels in one of
    // four depths.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    gfx::Surface s(width, height);
    if (bits != nullptr && !s.empty()) {
        // Rounds a row up to whole 16-bit words: 10 pixels at 1 bit give 25 / 16 * 2 = 2 bytes,
        // and 3 pixels at 24 bits give 87 / 16 * 2 = 10 bytes for 9 bytes of data.
        const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16 * 2;
        const auto* src = static_cast<const std::uint8_t*>(bits);
        for (int y = 0; y < height; ++y)
            unpackRow(src + stride * static_cast<std::size_t>(y), s.row(y), width, bitsPerPixel);
    }
    return addBitmap(std::move(s), static_cast<int>(bitsPerPixel), false);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared before any check, so that every failure below leaves the caller with a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    {
        GdiCall call;
        if (hdc != nullptr && call.dc(hdc) == nullptr)
            return nullptr;
    }
    if (info == nullptr || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The masks are the three DWORDs after the header. They are read only for BI_BITFIELDS, as &&
    // stops at the first false test.
    const bool standardMasks = h.biCompression == BI_BITFIELDS &&
                               reinterpret_cast<const DWORD*>(info->bmiColors)[0] == 0xFF0000u &&
                               reinterpret_cast<const DWORD*>(info->bmiColors)[1] == 0x00FF00u &&
                               reinterpret_cast<const DWORD*>(info->bmiColors)[2] == 0x0000FFu;
    // Only the screen's own format can be handed out as memory: 32 bits, blue byte first.
    if (section != nullptr || h.biBitCount != 32 || h.biPlanes != 1 || (h.biCompression != BI_RGB && !standardMasks)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before the height is
    // negated.
    if (h.biHeight == INT32_MIN || !validSize(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight))
        return nullptr;
    // The sign of the height gives the row order: 480 means the bottom row comes first in memory,
    // -480 the top row.
    const auto order = h.biHeight > 0 ? gfx::Surface::Order::BottomUp : gfx::Surface::Order::TopDown;
    gfx::Surface s(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, order);
    // Taken before the surface is moved away; the move must therefore keep the pixels at the same
    // address.
    void* memory = s.memory();
    HBITMAP bitmap = addBitmap(std::move(s), 32, true);
    if (bitmap != nullptr && bits != nullptr)
        *bits = memory;
    return bitmap;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiCall call;
    const auto o = call.object(object);
    if (!o)
        return 0;
    // A null buffer asks for the size needed. A buffer that is too small gets nothing, not a
    // truncated structure.
    auto copyOut = [&](const auto& value) {
        const int needed = static_cast<int>(sizeof value);
        if (buffer == nullptr)
            return needed;
        if (size < needed) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(buffer, &value, sizeof value);
        return needed;
    };
    if (GdiBitmap* b = o->bitmap()) {
        BITMAP info{};
        info.bmWidth = b->surface.width();
        info.bmHeight = b->surface.height();
        info.bmPlanes = 1;
        info.bmBitsPixel = static_cast<WORD>(b->bitsPerPixel);
        // Follows the reported depth with 16-bit row padding, as in CreateBitmap: a 1-bit bitmap
        // 10 wide reports 2 bytes.
        info.bmWidthBytes = (info.bmWidth * b->bitsPerPixel + 15) / 16 * 2;
        // Only a DIB section shows its pixel memory.
        info.bmBits = b->dibSection ? b->surface.memory() : nullptr;
        return copyOut(info);
    }
    if (GdiBrush* br = o->brush())
        return copyOut(LOGBRUSH{br->hollow ? static_cast<UINT>(BS_NULL) : static_cast<UINT>(BS_SOLID), br->colour, 0});
    if (GdiPen* p = o->pen())
        return copyOut(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->colour});
    // Whatever is not a bitmap, brush or pen is taken to be a font, so a new object type needs its
    // own branch above.
    return copyOut(o->font()->logFont);
}

HBITMAP SHLoadDIBitmap(LPCSTR devicePath)
{
    if (devicePath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<std::filesystem::path> host = HostPathForDevicePath(devicePath);
    std::error_code ec;
    // A refused path, a missing file and a directory all end in the same error, which replaces the
    // one set while resolving. Passing `ec` keeps a host error from throwing.
    if (!host || !std::filesystem::is_regular_file(*host, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    gfx::Surface s = gfx::BmpDecoder::decodeFile(*host);
    if (s.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return addBitmap(std::move(s), 32, false);
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The name is either a string or a small number in pointer form: a pointer value of 101 looks
    // up id 101 and must never be read as text.
    const std::span<const unsigned char> bytes =
        IS_INTRESOURCE(name) ? FindBitmapResource(LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                             : FindNamedBitmapResource(name);
    if (bytes.empty()) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    return fromBmpBytes(bytes);
}
