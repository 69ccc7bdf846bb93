// A file-name pattern of FindFirstFile: '*' matches any run of characters (also none), '?' exactly
// one byte, every other character itself without regard to case (ASCII folding). As on CE, a
// pattern ending in ".*" also matches names without an extension, so "*.*" matches every name.
#pragma once

#include <string>
#include <string_view>

namespace unit {

class WildcardPattern {
public:
    explicit WildcardPattern(std::string_view pattern);

    bool Matches(std::string_view name) const;
    static bool HasWildcards(std::string_view text);

private:
    static bool Match(std::string_view pattern, std::string_view name);

    std::string pattern_;
};

}  // namespace unit
