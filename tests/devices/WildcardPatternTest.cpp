/*
 * Runs a table of patterns and names through WildcardPattern, and checks which strings
 * HasWildcards takes for patterns.
 */
#include <devices/WildcardPattern.h>

#include <gtest/gtest.h>

namespace {

TEST(WildcardPattern, MatchesLikeCe)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Matching ignores case, "*" may stand for nothing and "?" needs exactly one character. A
    // final ".*" also accepts a name without a dot, so "trip.*" matches "TRIP". The last row has
    // no "b" to find: a matcher that tried every way of sharing the letters among the stars would
    // take very long to say no.
    const Case cases[] = {
        {"*", "anything.txt", true},        {"*", "", true},
        {"*.*", "noextension", true},       {"*.*", "a.b.c", true},
        {"*.cfg", "SConfig.CFG", true},     {"*.cfg", "SConfig.cfg.bak", false},
        {"S?onfig.cfg", "SConfig.cfg", true}, {"S?onfig.cfg", "Sonfig.cfg", false},
        {"navi*.exe", "NaviC.exe", true},   {"navi*.exe", "Navi2.exe", true},
        {"navi*.exe", "MyNavi.exe", false}, {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},         {"trip.*", "TRIP", true},
        {"SDMMC DISK", "sdmmc disk", true}, {"사용자*.csd", "사용자매뉴얼.csd", true},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unit::WildcardPattern(c.pattern).Matches(c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(WildcardPattern, KnowsWildcards)
{
    EXPECT_TRUE(unit::WildcardPattern::HasWildcards("*.cfg"));
    EXPECT_TRUE(unit::WildcardPattern::HasWildcards("a?"));
    EXPECT_FALSE(unit::WildcardPattern::HasWildcards("SDMMC DISK"));
}

}  // namespace
