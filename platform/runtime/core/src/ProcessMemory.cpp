#include "ProcessMemory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

namespace ceruntime {

namespace {

// process_vm_readv/writev on the own process check every page and answer EFAULT for an
// unmapped or protected one. Where the host forbids them (an old kernel, a strict seccomp
// profile) the copy is a plain one, as within a Windows process.
std::atomic<bool> g_checked{true};

enum class Copy { Done, Fault };

Copy copyChecked(void* to, const void* from, std::size_t n, bool writing)
{
    if (n == 0)
        return Copy::Done;
    if (!g_checked) {
        std::memcpy(to, from, n);
        return Copy::Done;
    }
    iovec local{writing ? const_cast<void*>(from) : to, n};
    iovec remote{writing ? to : const_cast<void*>(from), n};
    const ssize_t done = writing ? process_vm_writev(getpid(), &local, 1, &remote, 1, 0)
                                 : process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (done == static_cast<ssize_t>(n))
        return Copy::Done;
    if (done < 0 && (errno == ENOSYS || errno == EPERM)) {
        g_checked = false;
        return copyChecked(to, from, n, writing);
    }
    return Copy::Fault;
}

std::size_t pageSize()
{
    static const std::size_t size = [] {
        const long s = sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::size_t>(s) : std::size_t{4096};
    }();
    return size;
}

}  // namespace

bool ProcessMemory::read(const void* from, std::size_t n, void* out)
{
    if (n != 0 && from == nullptr)
        return false;
    return copyChecked(out, from, n, false) == Copy::Done;
}

bool ProcessMemory::write(void* to, const void* bytes, std::size_t n)
{
    if (n != 0 && to == nullptr)
        return false;
    return copyChecked(to, bytes, n, true) == Copy::Done;
}

bool ProcessMemory::readString(const char* from, std::size_t max, std::string& out)
{
    out.clear();
    if (from == nullptr)
        return false;
    // A page at a time: a string that ends just before an unreadable page is still read whole.
    std::vector<char> chunk(pageSize());
    auto at = reinterpret_cast<std::uintptr_t>(from);
    while (out.size() <= max) {
        const std::size_t toPageEnd = pageSize() - at % pageSize();
        const std::size_t n = std::min(toPageEnd, max + 1 - out.size());
        if (!read(reinterpret_cast<const void*>(at), n, chunk.data()))
            return false;
        const auto* end = std::find(chunk.data(), chunk.data() + n, '\0');
        out.append(chunk.data(), static_cast<std::size_t>(end - chunk.data()));
        if (end != chunk.data() + n)
            return out.size() <= max;
        at += n;
    }
    return false;
}

}  // namespace ceruntime
