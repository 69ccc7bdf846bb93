/*
 * Counts what a running unit holds at one moment. The walk over the kernel's process records gives
 * handles, objects, windows and threads, and each record's host pid leads to /proc for memory and
 * descriptors. The figures go both under the program's name and into the unit's sum, while the
 * process doing the measuring is kept apart.
 */
#include "UnitFootprint.h"

#include "runner/UnitSession.h"

// The kernel's own records of each process (not part of the kernel's public interface).
#include "KernelState.h"
#include "WindowTable.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads the number after "VmRSS:"; stoull skips the blanks before it and stops at the unit, so
// "VmRSS:   5120 kB" gives 5120. A process that has gone has no such line and counts as 0.
std::uint64_t residentKb(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoull(line.substr(6));
        }
    }
    return 0;
}

std::uint64_t openFds(const std::string& pid)
{
    // With an error code, a process that ends meanwhile stops the count instead of throwing.
    std::error_code ec;
    std::uint64_t count = 0;
    for (fs::directory_iterator it("/proc/" + pid + "/fd", ec), end; !ec && it != end; it.increment(ec)) {
        ++count;
    }
    return count;
}

void add(ProcessFootprint& sum, const ProcessFootprint& one)
{
    sum.rssKb += one.rssKb;
    sum.fds += one.fds;
    sum.handles += one.handles;
    sum.objects += one.objects;
    sum.windows += one.windows;
    sum.threads += one.threads;
    sum.processes += one.processes;
}

}  // namespace

UnitFootprint UnitFootprint::take(sim::UnitSession& session)
{
    UnitFootprint footprint;
    unitkernel::KernelState& kernel = session.kernel().state();
    for (const auto& [id, record] : kernel.processes()) {
        if (record->state != unitkernel::ProcessState::Alive || record->hostPid <= 0) {
            continue;
        }
        ProcessFootprint one;
        const std::string pid = std::to_string(record->hostPid);
        one.rssKb = residentKb(pid);
        one.fds = openFds(pid);
        one.handles = record->handles.size();
        // Several handles may refer to one object; the set counts it once.
        std::set<unitkernel::ObjectId> objects;
        for (const auto& [handle, object] : record->handles) {
            objects.insert(object);
        }
        one.objects = objects.size();
        one.windows = kernel.windows().countOf(id);
        one.threads = record->threads.size();
        one.processes = 1;
        add(footprint.byName[record->exe], one);
        add(footprint.byName[allPrograms], one);
    }
    ProcessFootprint self;
    self.rssKb = residentKb("self");
    self.fds = openFds("self");
    self.processes = 1;
    footprint.byName[host] = self;
    return footprint;
}
