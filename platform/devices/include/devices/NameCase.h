// Name comparison of the unit: file, registry and manifest names are compared without regard to
// case. Only ASCII letters are folded; every other byte (UTF-8 sequences included) must match as
// it stands, so "Manual" equals "MANUAL" but "사용자" only equals itself.
#pragma once

#include <string>
#include <string_view>

namespace unit {

char FoldAscii(char c);
std::string FoldCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Strict weak order on folded names; ties broken by the raw bytes so that sorting is total.
bool LessNoCase(std::string_view a, std::string_view b);
// Removes blanks and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace unit
