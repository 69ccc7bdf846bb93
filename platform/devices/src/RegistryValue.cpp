/*
 * Hands stored values out in the manner of a registry query. Strings are kept without their
 * terminator, so QuerySize adds a byte for it and CopyValueOut writes it.
 */
#include "devices/RegistryValue.h"

#include <algorithm>
#include <cstring>

namespace unit {

std::string_view RegistryValue::Text() const
{
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

DWORD RegistryValue::QuerySize() const
{
    return static_cast<DWORD>(data.size() + (IsString(type) ? 1 : 0));
}

LONG CopyValueOut(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (type)
        *type = value.type;
    const DWORD needed = value.QuerySize();
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    // `size` is both input and output: the capacity must be read before the needed size replaces
    // it.
    const DWORD capacity = *size;
    *size = needed;
    if (capacity < needed) {
        if (RegistryValue::IsString(value.type) && capacity > 0) {
            // A string is cut to fit and still terminated: "abcd" needs 5, so a capacity of 3
            // yields "ab" plus zero, with 5 in *size.
            const std::size_t fits = std::min<std::size_t>(value.data.size(), capacity - 1);
            std::memcpy(data, value.data.data(), fits);
            data[fits] = 0;
        }
        return ERROR_MORE_DATA;
    }
    if (!value.data.empty())
        std::memcpy(data, value.data.data(), value.data.size());
    if (RegistryValue::IsString(value.type))
        data[value.data.size()] = 0;
    return ERROR_SUCCESS;
}

}  // namespace unit
