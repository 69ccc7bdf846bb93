// Homedeck's colour trace: formats its text like the plain trace but outputs nothing (the
// colour number, 31 for warnings and 32 for information, has no effect in Homedeck).
#pragma once

void ColorTrace(int colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
