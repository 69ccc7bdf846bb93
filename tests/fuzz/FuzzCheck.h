// Property checks inside the fuzz targets: a failed check prints what broke (and, when the
// inputs are replayed as a test, which input it was) and aborts, so libFuzzer keeps the input
// as a crash and the replay test fails.
#pragma once

[[noreturn]] void FuzzCheckFailed(const char* file, int line, const char* condition);

// The input being replayed, named in the report of a failed check.
void SetFuzzInputName(const char* name);

#define FUZZ_CHECK(condition)                                \
    do {                                                     \
        if (!(condition)) {                                  \
            FuzzCheckFailed(__FILE__, __LINE__, #condition); \
        }                                                    \
    } while (false)
