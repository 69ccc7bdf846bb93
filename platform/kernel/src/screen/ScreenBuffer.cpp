/*
 * Creates the shared screen file, maps it and gives the kernel locked access to its pixels. The
 * file holds a header, padded to whole pages, and then the rows of the picture. The header pointer
 * is set only once file, size and mapping have succeeded, and ok() rests on it, so the painting
 * and reading methods test it before they touch the memory. The generation and draw counters live
 * in the header, where programs that map the file can reach them too.
 */
#include "ScreenBuffer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace unitkernel {

namespace {

constexpr std::uint64_t kPage = 4096;

// Rounds up to a multiple of the second argument: 4096 stays 4096 and 4097 becomes 8192.
std::uint64_t roundUp(std::uint64_t v, std::uint64_t to) { return (v + to - 1) / to * to; }

}  // namespace

ScreenBuffer::ScreenBuffer(const std::filesystem::path& file, int width, int height)
    : m_path(file), m_width(width), m_height(height)
{
    // A refused size leaves the buffer unmapped, with the reason in m_error.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        m_error = "screen size " + std::to_string(width) + " x " + std::to_string(height) + " is not usable";
        return;
    }
    create(file);
}

void ScreenBuffer::create(const std::filesystem::path& file)
{
    m_stride = static_cast<std::uint32_t>(m_width) * 4;
    m_pixelOffset = roundUp(sizeof(protocol::ScreenMemoryHeader), kPage);
    // The pixels also fill whole pages: 100 x 100 has a stride of 400 and needs 40000 bytes,
    // rounded up to 40960.
    m_size = m_pixelOffset + roundUp(std::uint64_t{m_stride} * static_cast<std::uint64_t>(m_height), kPage);
    ::unlink(file.c_str());  // a file left by an earlier unit in the same folder
    // O_EXCL makes the call fail if a file turns up again after the unlink, instead of reusing it.
    // Mode 0600 limits access to the owner.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = "cannot create the screen file " + file.string() + ": " + std::strerror(errno);
        return;
    }
    // Must precede any access through the mapping: a new file is empty, and touching pages beyond
    // its end raises SIGBUS.
    if (::ftruncate(fd, static_cast<off_t>(m_size)) != 0) {
        m_error = "cannot size the screen file " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(file.c_str());
        return;
    }
    // MAP_SHARED lets other processes that map the file see the drawing. The mapping outlives the
    // descriptor, which can be closed at once.
    void* map = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) {
        m_error = "cannot map the screen file " + file.string() + ": " + std::strerror(errno);
        ::unlink(file.c_str());
        return;
    }
    m_map = map;
    // The file starts zeroed: the whole screen is black until windows draw.
    m_header = new (map) protocol::ScreenMemoryHeader{};
    m_header->magic = protocol::ScreenMemoryHeader::kMagic;
    m_header->version = protocol::ScreenMemoryHeader::kVersion;
    m_header->width = static_cast<std::uint32_t>(m_width);
    m_header->height = static_cast<std::uint32_t>(m_height);
    m_header->stride = m_stride;
    m_header->pixelOffset = m_pixelOffset;
    // Starts at 1, so a mapped screen differs from the 0 that layoutGeneration returns without
    // one.
    m_header->generation().store(1);
}

ScreenBuffer::~ScreenBuffer()
{
    // Only a mapped buffer still has a file to remove; the failure paths in create have already
    // unlinked theirs.
    if (m_map != nullptr) {
        ::munmap(m_map, m_size);
        ::unlink(m_path.c_str());
    }
}

void ScreenBuffer::bumpLayoutGeneration()
{
    if (m_header)
        m_header->generation().fetch_add(1);
}

std::uint64_t ScreenBuffer::layoutGeneration() const { return m_header ? m_header->generation().load() : 0; }

std::uint64_t ScreenBuffer::drawSerial() const { return m_header ? m_header->draws().load() : 0; }

// Checks nothing: the caller makes sure that the mapping exists and y is in range. The stride
// counts bytes, hence the step on a byte pointer before the cast.
gfx::Pixel* ScreenBuffer::row(int y) const
{
    auto* base = static_cast<std::uint8_t*>(m_map) + m_pixelOffset;
    return reinterpret_cast<gfx::Pixel*>(base + static_cast<std::size_t>(y) * m_stride);
}

void ScreenBuffer::fill(const gfx::Region& region, gfx::Pixel colour)
{
    if (!ok())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const gfx::Rect& piece : region.rects()) {
        // Cutting each piece to the screen keeps the row writes inside the mapping.
        gfx::Rect r = piece.intersected(bounds());
        for (int y = r.top; y < r.bottom; ++y) {
            gfx::Pixel* p = row(y);
            std::fill(p + r.left, p + r.right, colour);
        }
    }
}

void ScreenBuffer::copyPixels(std::vector<std::uint32_t>& out) const
{
    out.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    if (!ok()) {
        std::fill(out.begin(), out.end(), 0u);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int y = 0; y < m_height; ++y) {
        const gfx::Pixel* p = row(y);
        // Rows are packed without padding in the output; the mask below clears the unused top
        // byte, so 0xFF123456 becomes 0x00123456.
        std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        for (int x = 0; x < m_width; ++x)
            dst[x] = p[x] & 0x00FFFFFFu;
    }
}

gfx::Surface ScreenBuffer::snapshot() const
{
    if (!ok())
        return gfx::Surface(m_width, m_height);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The clone is made while the lock is held, so no fill can run in the middle of it.
    return gfx::Surface::wrap(row(0), m_width, m_height, static_cast<std::ptrdiff_t>(m_stride)).clone();
}

std::uint32_t ScreenBuffer::pixel(int x, int y) const
{
    // A point outside the screen reads as 0, the same as black.
    if (!ok() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    return row(y)[x] & 0x00FFFFFFu;
}

}  // namespace unitkernel
