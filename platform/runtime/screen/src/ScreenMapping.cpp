/*
 * Maps the kernel's screen file on the first call to surface() and keeps it mapped until
 * destruction. surface() takes the lock and calls map(), which asks the kernel for the file's path
 * and layout and passes the reply to mapFile() to check and map. The members are set only after
 * every check has passed, so a non-null m_header means that the surface is ready too.
 */
#include "ScreenMapping.h"

#include <runtime/KernelLink.h>

#include <ce/winbase.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ceruntime {

ScreenMapping::~ScreenMapping()
{
    if (m_map != nullptr)
        ::munmap(m_map, m_size);
}

// The pointer stays usable after the lock is released, because the surface is set once and not
// changed again.
gfx::Surface* ScreenMapping::surface()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_header == nullptr && !map())
        return nullptr;
    return &m_surface;
}

protocol::ScreenMemoryHeader* ScreenMapping::header()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_header;
}

// The caller must hold m_mutex; taking it here again would deadlock.
bool ScreenMapping::map()
{
    if (m_failed || !connected())
        return false;
    protocol::ScreenOpenRequest request;
    protocol::ScreenOpenReply reply;
    // A request that fails does not set m_failed, so the next use tries again. A refusal or an
    // unusable file is final.
    if (!call(request, reply))
        return false;
    if (!reply.ok || !mapFile(reply)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool ScreenMapping::mapFile(const protocol::ScreenOpenReply& reply)
{
    int fd = ::open(reply.path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "cannot open the unit's screen %s\n", reply.path.c_str());
        return false;
    }
    struct stat st {};
    // The layout the kernel announced must fit in the file, whatever the reply says.
    std::uint64_t pixelBytes = std::uint64_t{reply.stride} * reply.height;
    // An 800x480 screen with a stride of 3200 bytes has 1,536,000 pixel bytes; with the pixels at
    // 4096 the file needs at least 1,540,096. Width is limited before it is multiplied by 4.
    bool fits = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == reply.size &&
                reply.width > 0 && reply.height > 0 && reply.width <= 8192 && reply.height <= 8192 &&
                reply.stride >= reply.width * 4 && reply.pixelOffset >= sizeof(protocol::ScreenMemoryHeader) &&
                reply.pixelOffset % 4096 == 0 && reply.pixelOffset + pixelBytes <= reply.size;
    // A layout that does not fit takes the same error path as a failed mmap. The mapping outlives
    // the descriptor, which can be closed at once.
    void* map = fits ? ::mmap(nullptr, reply.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) {
        std::fprintf(stderr, "cannot map the unit's screen %s\n", reply.path.c_str());
        return false;
    }
    auto* header = static_cast<protocol::ScreenMemoryHeader*>(map);
    // The header lies in the file itself, so it can only be compared with the reply once mapped.
    if (header->magic != protocol::ScreenMemoryHeader::kMagic || header->width != reply.width ||
        header->height != reply.height || header->stride != reply.stride) {
        ::munmap(map, reply.size);
        std::fprintf(stderr, "the unit's screen %s is not what the kernel announced\n", reply.path.c_str());
        return false;
    }
    m_map = map;
    m_size = reply.size;
    m_header = header;
    auto* pixels = reinterpret_cast<gfx::Pixel*>(static_cast<std::uint8_t*>(map) + reply.pixelOffset);
    m_surface = gfx::Surface::wrap(pixels, static_cast<int>(reply.width), static_cast<int>(reply.height),
                                   static_cast<std::ptrdiff_t>(reply.stride));
    return true;
}

}  // namespace ceruntime
