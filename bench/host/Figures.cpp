/*
 * Prints figures to standard output with six significant digits, then flushes.
 */
#include "Figures.h"

#include <cstdio>

namespace bench {

void print(const Figures& figures)
{
    for (const auto& [key, value] : figures)
        std::printf("%s %.6g\n", key.c_str(), value);
    std::fflush(stdout);
}

}  // namespace bench
