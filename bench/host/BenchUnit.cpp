// bench_unit: one measurement a run, printed as "key value" lines (bench/run puts them side by
// side with their yardsticks).
//
//   bench_unit pingpong COUNT
//   bench_unit send|post|paint ROOT COUNT [SPIN_US] | idle ROOT SECONDS [SPIN_US]
//   bench_unit broadcast ROOT WINDOWS ROUNDS
//   bench_unit launch ROOT | clock ROOT MINUTES | footprint ROOT HOURS
//   bench_unit replay ROOT SCENARIO ROUNDS
//   bench_unit load THREADS      (busy threads until standard input ends: bench/run --loaded)
//
// ROOT is a unit laid out by `unit init`; every measurement runs on a copy of it.
#include "BusyLoad.h"
#include "MessageFigures.h"
#include "PingPong.h"
#include "ReplayFigures.h"
#include "UnitFigures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: bench_unit pingpong COUNT\n"
                 "       bench_unit send|post|paint ROOT COUNT [SPIN_US] | idle ROOT SECONDS [SPIN_US]\n"
                 "       bench_unit broadcast ROOT WINDOWS ROUNDS\n"
                 "       bench_unit launch ROOT\n"
                 "       bench_unit clock ROOT MINUTES | footprint ROOT HOURS\n"
                 "       bench_unit replay ROOT SCENARIO ROUNDS\n"
                 "       bench_unit load THREADS\n");
    return 2;
}

int number(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && value > 0 && value < 100000000 ? static_cast<int>(value) : 0;
}

std::optional<bench::Figures> measure(const std::vector<std::string>& a, std::string& error)
{
    using namespace bench;
    const std::string& what = a[0];
    if (what == "pingpong" && a.size() == 2 && number(a[1]))
        return pingPong(number(a[1]));
    if (a.size() < 2)
        return std::nullopt;
    const std::filesystem::path root = a[1];
    const int n = a.size() > 2 ? number(a[2]) : 0;
    // The real-clock figures take the kernel's spin wait as an optional last word (-1: its choice).
    const bool spinGiven = a.size() == 4 && (a[3] == "0" || number(a[3]));
    const int spin = spinGiven ? number(a[3]) : -1;
    if ((a.size() == 3 || spinGiven) && n) {
        if (what == "send")
            return MessageFigures::send(root, n, spin, error);
        if (what == "post")
            return MessageFigures::post(root, n, spin, error);
        if (what == "paint")
            return MessageFigures::paint(root, n, spin, error);
        if (what == "idle")
            return UnitFigures::idle(root, n, spin, error);
    }
    if (what == "broadcast" && a.size() == 4 && n && number(a[3]))
        return MessageFigures::broadcast(root, n, number(a[3]), error);
    if (what == "launch" && a.size() == 2)
        return UnitFigures::launch(root, error);
    if (what == "clock" && a.size() == 3 && n)
        return UnitFigures::clockSpeed(root, n, error);
    if (what == "footprint" && a.size() == 3 && n)
        return UnitFigures::footprint(root, n, error);
    if (what == "replay" && a.size() == 4 && number(a[3]))
        return ReplayFigures::replay(root, a[2], number(a[3]), error);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    if (args[0] == "load")
        return args.size() == 2 && number(args[1]) ? bench::runBusyLoad(number(args[1])) : usage();
    std::string error;
    const auto figures = measure(args, error);
    if (!figures) {
        if (error.empty())
            return usage();
        std::fprintf(stderr, "bench_unit %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    bench::print(*figures);
    return 0;
}
