// One value of a registry key, and the buffer rules of RegQueryValueEx.
#pragma once

#include <ce/winbase.h>
#include <ce/winreg.h>

#include <string>
#include <string_view>
#include <vector>

namespace unit {

struct RegistryValue {
    std::string name;  // "" is the key's default value ("@" in registry.reg)
    DWORD type = REG_NONE;
    // REG_SZ and REG_EXPAND_SZ: the text without any terminating zero (cut at the first zero).
    // REG_DWORD: four bytes, little-endian. Every other type: the bytes as the caller gave them.
    std::vector<BYTE> data;

    static bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }
    std::string_view Text() const;
    // The size RegQueryValueEx reports: a string counts its terminating zero.
    DWORD QuerySize() const;
};

// The rules of RegQueryValueEx for one value:
// - `type` (when given) receives the value's type;
// - `data` null: *size receives the size needed, ERROR_SUCCESS (null `size` too: just the type);
// - *size too small: ERROR_MORE_DATA and the size needed in *size; a string is then still written
//   as far as it fits and always terminated inside the buffer (nothing else is written);
// - otherwise the data is copied, a string with its terminating zero, and *size is its size;
// - `data` given without `size`: ERROR_INVALID_PARAMETER.
LONG CopyValueOut(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* size);

}  // namespace unit
