/*
 * Formats printf-style messages through TraceFormat and hands the finished string to
 * OutputDebugString.
 */
#include "wardkeep/settings/Trace.h"

#include <ce/windows.h>

#include <cstdarg>

void ColorTrace(int colour, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = FormatColorTraceText(format, args);
    va_end(args);
    // The frame goes on after formatting, so a cut message still ends with the colour reset.
    OutputDebugString(FrameColorTrace(colour, text).c_str());
}

void DebugTrace(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = FormatPlainTrace(format, args);
    va_end(args);
    OutputDebugString(text.c_str());
}
