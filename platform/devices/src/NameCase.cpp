/*
 * Compares, folds and trims names by ASCII rules alone, whatever the locale; bytes outside A-Z,
 * UTF-8 sequences included, are left unchanged.
 */
#include "devices/NameCase.h"

#include <algorithm>

namespace unit {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldCase(std::string_view text)
{
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    return folded;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool LessNoCase(std::string_view a, std::string_view b)
{
    const auto folded = [](char x, char y) {
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    // Names equal but for case fall back to plain byte order, so "A" comes before "a" and only
    // identical names tie.
    return a < b;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace unit
