// Text of Wardkeep's trace lines. The colour trace formats its message into a 512-character
// buffer and frames it with an ANSI colour escape; the plain trace prints the text as it is.
#pragma once

#include <cstdarg>
#include <string>

inline constexpr int TRACE_RED = 31;    // errors and notable events
inline constexpr int TRACE_GREEN = 32;  // normal traces
inline constexpr std::size_t COLOR_TRACE_BUFFER = 512;

// printf-style formatting into the 512-character buffer: a longer text is cut, never overrun.
std::string FormatColorTraceText(const char* format, std::va_list args);

// "\e[<colour>m [QRM] <text> \e[0m\r\n"
std::string FrameColorTrace(int colour, const std::string& text);

// printf-style formatting of any length, for the plain trace.
std::string FormatPlainTrace(const char* format, std::va_list args);
