// longrun [--hours H | --long] [--warm-up MIN] [--seed S] [--root DIR] [--verbose] [--restarts N]
//         [--no-memory-check]
//
// Runs a unit for H hours of unit time (1; --long: 24) after a warm-up (10 min) with events
// every few seconds, and compares its footprint and clock at the start and the end; then starts
// and ends a program N times (1000) and compares the kernel's tables and memory. Exit
// status 0: nothing grew or drifted, 1: something did, 2: the unit could not be run.
#include "LongRun.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr double longHours = 24.0;

bool parse(int argc, char** argv, LongRunOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (arg == "--hours" && hasValue) {
            options.hours = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(options.hours > 0.0 && options.hours <= 24.0 * 30)) {
                std::cerr << "longrun: --hours wants a number of hours above 0\n";
                return false;
            }
        } else if (arg == "--long") {
            options.hours = longHours;
        } else if (arg == "--warm-up" && hasValue) {
            options.warmUpMinutes = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
            if (*end != '\0' || options.warmUpMinutes > 24 * 60) {
                std::cerr << "longrun: --warm-up wants minutes\n";
                return false;
            }
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
            if (*end != '\0') {
                std::cerr << "longrun: --seed wants a number\n";
                return false;
            }
        } else if (arg == "--root" && hasValue) {
            options.root = argv[++i];
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--restarts" && hasValue) {
            options.restarts = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
            if (*end != '\0' || options.restarts > 1000000) {
                std::cerr << "longrun: --restarts wants a number of restarts\n";
                return false;
            }
        } else if (arg == "--no-memory-check") {
            options.checkMemory = false;
        } else {
            std::cerr << "longrun: cannot use \"" << arg << "\"\n"
                      << "usage: longrun [--hours H | --long] [--warm-up MIN] [--seed S] [--root DIR] [--verbose] "
                         "[--restarts N] [--no-memory-check]\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    LongRunOptions options;
    if (!parse(argc, argv, options)) {
        return LongRun::exitCannotRun;
    }
#ifdef LONGRUN_PROGRAM_DIR
    setenv("UNIT_PROGRAM_DIR", LONGRUN_PROGRAM_DIR, 0);
#endif
    return LongRun(options, std::cout).run();
}
