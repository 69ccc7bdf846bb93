/*
 * Prints a failed check to stderr and aborts; the input's name sits in a function-local static,
 * and a null name empties it, which drops the report's second line.
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string& InputName()
{
    static std::string name;
    return name;
}

}  // namespace

void SetFuzzInputName(const char* name)
{
    InputName() = name != nullptr ? name : "";
}

void FuzzCheckFailed(const char* file, int line, const char* condition)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    if (!InputName().empty()) {
        std::fprintf(stderr, "input: %s\n", InputName().c_str());
    }
    std::abort();
}
