/*
 * Builds trace text from a format and its arguments, cut to a fixed buffer for colour traces and
 * measured first for plain ones.
 */
#include "wardkeep/settings/TraceFormat.h"

#include <cstdio>

std::string FormatColorTraceText(const char* format, std::va_list args)
{
    char buffer[COLOR_TRACE_BUFFER];
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written < 0) {
        return std::string();
    }
    return std::string(buffer);
}

std::string FrameColorTrace(int colour, const std::string& text)
{
    return "\x1b[" + std::to_string(colour) + "m [QRM] " + text + " \x1b[0m\r\n";
}

std::string FormatPlainTrace(const char* format, std::va_list args)
{
    std::va_list measure;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return std::string();
    }
    // One extra character holds the terminator and is dropped below: "42" needs 3, then shrinks to
    // 2.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
