/*
 * Walks UTF-16 text one code point at a time and appends the bytes that the platform's
 * ConvertCodePoint produces, until the text or the buffer runs out.
 */
#include "core/CAnsiConverter.h"

#include <cstdint>

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Length in units of the code point starting at text[i]; 0 for a broken surrogate.
std::size_t CodePointUnits(const std::u16string& text, std::size_t i)
{
    // The pair D83D DE00 gives 2; D83D at the end of the text, or DE00 on its own, gives 0.
    if (IsHighSurrogate(text[i]))
        return (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ? 2 : 0;
    return IsLowSurrogate(text[i]) ? 0 : 1;
}

}  // namespace

std::string CAnsiConverter::IconvName(UINT codePage)
{
    if (codePage == 65001)
        return "UTF-8";
    return "CP" + std::to_string(codePage);
}

std::size_t CAnsiConverter::Convert(const std::u16string& text, char* out, std::size_t capacity)
{
    if (!IsValid())
        return 0;
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = CodePointUnits(text, i);
        std::size_t written;
        if (units == 0) {
            if (used >= capacity)
                break;
            out[used] = '?';
            written = 1;
            // Only the broken unit is skipped, so the unit after it still gets converted.
            i += 1;
        } else {
            written = ConvertCodePoint(text.data() + i, units, out + used, capacity - used);
            // Stopping here, rather than skipping, keeps a shorter later character from filling
            // the gap.
            if (written == 0)
                break;
            i += units;
        }
        used += written;
    }
    return used;
}
