/*
 * Checks the two steps from a configuration file to a usable file name. ReadFirstLine takes the
 * first line of a stream, and PlainFileName then returns that line unchanged or, when it is not a
 * plain name, an empty optional.
 */
#include "core/CTripConfigLine.h"

#include "support/ByteFile.h"

#include <gtest/gtest.h>

namespace {

TEST(TripConfigLine, FirstLineWithoutItsLineEnd)
{
    // CRLF, a lone LF and a missing line end are all accepted, and an empty file gives an empty
    // string.
    ByteFile crlf(std::string("Trip01.dat\r\nsecond line\r\n"));
    EXPECT_EQ(CTripConfigLine::ReadFirstLine(crlf.get()), "Trip01.dat");
    ByteFile lf(std::string("TripInfo.cfg\n"));
    EXPECT_EQ(CTripConfigLine::ReadFirstLine(lf.get()), "TripInfo.cfg");
    ByteFile bare(std::string("last"));
    EXPECT_EQ(CTripConfigLine::ReadFirstLine(bare.get()), "last");
    ByteFile empty(std::string(""));
    EXPECT_EQ(CTripConfigLine::ReadFirstLine(empty.get()), "");
}

TEST(TripConfigLine, LongLineIsCutAt259Characters)
{
    // Of the 300 characters the first 259 come back and the other 41 are dropped: an overlong line
    // is shortened, not refused.
    ByteFile file(std::string(300, 'n') + "\n");
    EXPECT_EQ(CTripConfigLine::ReadFirstLine(file.get()), std::string(259, 'n'));
}

struct NameCase {
    const char* line;
    bool accepted;
};

class TripFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TripFileNameTest, OnlyPlainNamesOfTheTripFolder)
{
    const auto name = CTripConfigLine::PlainFileName(GetParam().line);
    // This suite has no name generator, so the streamed line is what identifies a failing case.
    EXPECT_EQ(name.has_value(), GetParam().accepted) << GetParam().line;
    // An empty optional must not be dereferenced, so the text is compared only for accepted lines.
    if (name) {
        EXPECT_EQ(*name, GetParam().line);
    }
}

// Refused is only what could leave the trip folder; dots inside a name are part of the name.
INSTANTIATE_TEST_SUITE_P(Lines, TripFileNameTest,
                         ::testing::Values(NameCase{"Trip01.dat", true}, NameCase{"TripInfo.cfg", true},
                                           NameCase{"name with blanks.txt", true},
                                           NameCase{"\xEC\x97\xAC\xED\x96\x89.dat", true},
                                           NameCase{"my..route.dat", true}, NameCase{"a..b", true},
                                           NameCase{"..hidden", true}, NameCase{"route..", true},
                                           NameCase{"..\\..\\DataStorage\\SConfig.cfg", false},
                                           NameCase{"../../DataStorage/SConfig.cfg", false},
                                           NameCase{"sub\\file.dat", false}, NameCase{"sub/file.dat", false},
                                           NameCase{"\\DataStorage\\SConfig.cfg", false},
                                           NameCase{"C:SConfig.cfg", false}, NameCase{"..", false},
                                           NameCase{".", false}, NameCase{"", false}, NameCase{".. ", false},
                                           NameCase{"...", false}));

}  // namespace
