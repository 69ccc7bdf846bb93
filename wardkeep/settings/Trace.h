// Wardkeep's debug output. ColorTrace prints "\e[<colour>m [QRM] <text> \e[0m\r\n" (31 red
// for errors and notable events, 32 green for normal traces); DebugTrace prints the text as
// it is. Both go to the unit's debug log.
#pragma once

#include "wardkeep/settings/TraceFormat.h"

void ColorTrace(int colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
