// powercut [--cuts N | --long] [--seed S] [--root DIR] [--keep] [--verbose]
//
// Boots a unit, changes its settings and cuts its power N times (50; --long: 1000), and says
// how many cuts there were, how many landed inside a save, and what was lost. Exit status 0:
// nothing lost, 1: a cut lost something, 2: the unit could not be run.
#include "PowerCutRun.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr int longCuts = 1000;

bool parseNumber(const char* text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

bool parse(int argc, char** argv, PowerCutOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long long value = 0;
        if (arg == "--cuts" && hasValue && parseNumber(argv[++i], 1, 1000000, value)) {
            options.cuts = static_cast<int>(value);
        } else if (arg == "--long") {
            options.cuts = longCuts;
        } else if (arg == "--seed" && hasValue && parseNumber(argv[++i], 0, 0xFFFFFFFFll, value)) {
            options.seed = static_cast<std::uint32_t>(value);
        } else if (arg == "--root" && hasValue) {
            options.root = argv[++i];
        } else if (arg == "--keep") {
            options.keepRoot = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            std::cerr << "powercut: cannot use \"" << arg << "\"\n"
                      << "usage: powercut [--cuts N | --long] [--seed S] [--root DIR] [--keep] [--verbose]\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    PowerCutOptions options;
    if (!parse(argc, argv, options)) {
        return PowerCutRun::exitCannotRun;
    }
#ifdef POWERCUT_PROGRAM_DIR
    // The unit's programs of this build, unless the caller names others.
    setenv("UNIT_PROGRAM_DIR", POWERCUT_PROGRAM_DIR, 0);
#endif
    return PowerCutRun(options, std::cout).run();
}
