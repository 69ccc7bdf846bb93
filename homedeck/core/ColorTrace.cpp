/*
 * Formats into a local buffer, cut at 511 characters, that is dropped on return.
 */
#include "core/ColorTrace.h"

#include <cstdarg>
#include <cstdio>

void ColorTrace(int colour, const char* format, ...)
{
    (void)colour;
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
}
