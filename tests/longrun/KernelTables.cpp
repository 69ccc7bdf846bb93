/*
 * Takes the sizes of the kernel's tables as plain numbers and compares two such snapshots. take()
 * copies the counts out, so a snapshot stays as it was while the kernel runs on; textAgainst() and
 * grownSince() both walk the rows that entries() builds.
 */
#include "KernelTables.h"

// The kernel's own tables (not part of the kernel's public interface).
#include "KernelState.h"
#include "ObjectTable.h"

#include <kernel/Kernel.h>

#include <array>
#include <utility>

namespace {

using Entry = std::pair<const char*, std::uint64_t>;

// Two snapshots are compared by index, so the row order must not depend on the values. It also
// decides which growth grownSince() names first.
std::array<Entry, 6> entries(const KernelTables& t)
{
    return {{{"process records", t.processes},
             {"thread records", t.threads},
             {"objects", t.objects},
             {"send chains", t.chains},
             {"windows", t.windows},
             {"ended history", t.ended}}};
}

}  // namespace

KernelTables KernelTables::take(unitkernel::Kernel& kernel)
{
    unitkernel::KernelState& k = kernel.state();
    KernelTables t;
    t.processes = k.processes().size();
    t.threads = k.threads().size();
    t.objects = k.objects().all().size();
    t.chains = k.chains().size();
    t.windows = kernel.zOrder().size();
    t.ended = k.endedProcesses().size();
    return t;
}

std::string KernelTables::text() const { return textAgainst(*this); }

std::string KernelTables::textAgainst(const KernelTables& start) const
{
    std::string out;
    const auto now = entries(*this);
    const auto then = entries(start);
    for (std::size_t i = 0; i < now.size(); ++i) {
        out += (out.empty() ? "" : ", ") + std::string(now[i].first) + " " + std::to_string(then[i].second);
        // text() passes the object itself, and the address tells the two forms apart: a copy with
        // equal counts still prints "7->7".
        if (&start != this)
            out += "->" + std::to_string(now[i].second);
    }
    return out;
}

std::string KernelTables::grownSince(const KernelTables& start) const
{
    const auto now = entries(*this);
    const auto then = entries(start);
    for (std::size_t i = 0; i < now.size(); ++i) {
        // A table that shrank is no finding. The bounded history has to be full before `start` is
        // taken, or its filling up counts as growth.
        if (now[i].second > then[i].second) {
            return std::string(now[i].first) + " grew from " + std::to_string(then[i].second) + " to " +
                   std::to_string(now[i].second);
        }
    }
    return "";
}
