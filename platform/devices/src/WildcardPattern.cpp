/*
 * Tests names against patterns in which * stands for any run of characters and ? for exactly one.
 * The constructor folds the pattern once and Matches folds each name the same way, so Match can
 * compare characters exactly.
 */
#include "devices/WildcardPattern.h"

#include "devices/NameCase.h"

namespace unit {

WildcardPattern::WildcardPattern(std::string_view pattern) : pattern_(FoldCase(pattern)) {}

bool WildcardPattern::HasWildcards(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool WildcardPattern::Matches(std::string_view name) const
{
    const std::string folded = FoldCase(name);
    if (Match(pattern_, folded))
        return true;
    const std::string_view pattern(pattern_);
    // A pattern ending in ".*" gets a second try without it, so "readme.*" also matches "readme",
    // which has no dot.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return Match(pattern.substr(0, pattern.size() - 2), folded);
    return false;
}

// Iterative matching with one back-tracking point: linear in practice, never exponential, so a
// hostile pattern such as "*a*a*a*a*b" cannot stall the caller.
bool WildcardPattern::Match(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            // The star first takes nothing; each later mismatch comes back here and lets it take
            // one character more.
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace unit
