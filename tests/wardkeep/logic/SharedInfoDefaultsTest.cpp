// Defaults per group: a reset of one group sets exactly that group's fields.
#include "support/RecordBytes.h"
#include "wardkeep/settings/SharedInfoCheck.h"
#include "wardkeep/settings/SharedInfoDefaults.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Resets one group in a scrambled record and compares the result byte by byte: inside the group's
// spans with the defaults, outside them with the scrambled bytes. The spans are raw offsets and
// sizes, so reserved bytes are checked too, and a field that moves in the record must also move in
// the table. Two more tests cover how a selector matches groups and that the defaults pass the
// range check.
struct Span {
    std::size_t offset;
    std::size_t size;
};

struct GroupCase {
    DefaultGroup group;
    std::vector<Span> fields;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << "group " << static_cast<int>(c.group); }

bool InFields(std::size_t offset, const std::vector<Span>& fields)
{
    for (const Span& s : fields) {
        // The end is exclusive: {0, 2} covers bytes 0 and 1, and byte 2 needs a span of its own.
        if (offset >= s.offset && offset < s.offset + s.size) {
            return true;
        }
    }
    return false;
}

class SharedInfoGroupDefaults : public ::testing::TestWithParam<GroupCase> {};

TEST_P(SharedInfoGroupDefaults, SetsTheGroupsFieldsAndNothingElse)
{
    // No byte of the default image is 0xA5, so a field that the reset forgot cannot pass for a
    // default.
    const CSharedInfo scrambled = RecordFilledWith(0xA5);
    CSharedInfo info = scrambled;
    SetGroupDefaults(info, GetParam().group);

    const RecordBytes before = BytesOf(scrambled);
    const RecordBytes after = BytesOf(info);
    const RecordBytes defaults = BytesOf(DefaultRecord());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (InFields(i, GetParam().fields)) {
            EXPECT_EQ(after[i], defaults[i]) << "byte " << i << " should hold its default";
        } else {
            EXPECT_EQ(after[i], before[i]) << "byte " << i << " is not in the group";
        }
    }
}

// {40, 48} holds the six 8-byte frequencies, bytes 40 to 87. The last row merges neighbouring
// fields: {12, 21} runs from byte 12 to 32 and stops before reserved byte 33.
INSTANTIATE_TEST_SUITE_P(
    Groups, SharedInfoGroupDefaults,
    ::testing::Values(
        GroupCase{DEFAULT_GROUP_AUDIO, {{0, 2}, {2, 1}, {3, 1}, {4, 1}, {6, 2}, {8, 2}}},
        GroupCase{DEFAULT_GROUP_APPLICATION, {{10, 1}, {12, 2}, {14, 2}}},
        GroupCase{DEFAULT_GROUP_BRIGHTNESS, {{16, 2}, {18, 2}, {20, 2}, {22, 2}, {24, 4}, {28, 4}}},
        GroupCase{DEFAULT_GROUP_FMT, {{32, 1}, {34, 2}, {40, 48}}},
        GroupCase{DEFAULT_GROUP_ETC, {{88, 2}, {90, 1}, {91, 1}, {92, 1}}},
        // Every field but never the reserved bytes 5, 11, 33, 36..39 and 93..95.
        GroupCase{DEFAULT_GROUP_ALL,
                  {{0, 5}, {6, 5}, {12, 21}, {34, 2}, {40, 48}, {88, 5}}}));

TEST(SharedInfoGroupSelection, MatchesTheGroupOrAll)
{
    EXPECT_TRUE(IsGroupSelected(DEFAULT_GROUP_FMT, DEFAULT_GROUP_FMT));
    EXPECT_FALSE(IsGroupSelected(DEFAULT_GROUP_FMT, DEFAULT_GROUP_ETC));
    for (DefaultGroup group : DEFAULT_GROUP_ORDER) {
        EXPECT_TRUE(IsGroupSelected(DEFAULT_GROUP_ALL, group));
        EXPECT_FALSE(IsGroupSelected(7, group)) << "group 7 names nothing";
        EXPECT_FALSE(IsGroupSelected(-1, group));
        // A selector wider than 32 bits must not alias 10 (all) or a group.
        EXPECT_FALSE(IsGroupSelected(static_cast<LPARAM>(0x10000000Aull), group));
    }
}

// Defaults that failed the range check would be rejected again when a record saved from them is
// loaded.
TEST(SharedInfoGroupDefaults, DefaultRecordPassesTheCheck)
{
    EXPECT_TRUE(CheckSharedInfo(DefaultRecord()));
}

}  // namespace
