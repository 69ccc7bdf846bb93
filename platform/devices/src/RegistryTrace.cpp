/*
 * Renders registry data as one line of readable text. FormatRegistryWriteTrace puts program, key
 * and value name in front and leaves the data to FormatRegistryData, which chooses a number,
 * quoted text or a byte list by type.
 */
#include "devices/RegistryTrace.h"

#include <ce/winreg.h>

#include <cstdio>
#include <cstring>

namespace unit {
namespace {

std::string HexBytes(DWORD type, const BYTE* data, DWORD size)
{
    // The type is decimal here, unlike in a registry file: REG_QWORD shows as hex(11), not hex(b).
    std::string text = type == REG_BINARY ? "hex:" : "hex(" + std::to_string(type) + "):";
    char byte[4];
    for (DWORD i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
        text += byte;
    }
    return text;
}

std::string QuotedText(const BYTE* data, DWORD size)
{
    std::string text = "\"";
    char escape[8];
    // Stops at the first zero byte, so a terminator is not shown. Control characters become \x0A
    // and the like, which keeps the trace on one line.
    for (DWORD i = 0; i < size && data[i] != 0; ++i) {
        if (data[i] < 0x20) {
            std::snprintf(escape, sizeof escape, "\\x%02X", data[i]);
            text += escape;
        } else {
            text += static_cast<char>(data[i]);
        }
    }
    return text + "\"";
}

}  // namespace

std::string FormatRegistryData(DWORD type, const BYTE* data, DWORD size)
{
    // Null data counts as empty, so nothing below reads through the pointer.
    if (!data)
        size = 0;
    if (type == REG_DWORD && size == 4) {
        DWORD number = 0;
        std::memcpy(&number, data, 4);
        return std::to_string(number);
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return QuotedText(data, size);
    return HexBytes(type, data, size);
}

std::string FormatRegistryWriteTrace(std::string_view exe, std::string_view keyAsWritten, std::string_view valueName,
                                     DWORD type, const BYTE* data, DWORD size)
{
    while (!keyAsWritten.empty() && keyAsWritten.front() == '\\')
        keyAsWritten.remove_prefix(1);
    std::string line = "reg ";
    line.append(exe).append(" ").append(keyAsWritten).append("\\");
    line.append(valueName.empty() ? std::string_view("@") : valueName);
    return line + " = " + FormatRegistryData(type, data, size);
}

}  // namespace unit
