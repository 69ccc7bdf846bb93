/*
 * Checks the table of control messages from three sides: its entries must be unique and findable
 * by id, each role must take its own messages and refuse those of another, and the role numbers
 * must stay fixed. The message check goes through AcceptedBy, while the numbers are cast straight
 * from the enum.
 */
#include "standin/ControlMessageTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace standin {
namespace {

TEST(ControlMessageTable, IdsAndNamesAreUniqueAndStayInTheApplicationRange)
{
    std::set<unsigned> ids;
    std::set<std::string> names;
    for (const ControlMessageInfo& info : ControlMessageTable::All()) {
        EXPECT_GE(info.id, 0x8000u) << info.name;
        EXPECT_LT(info.id, ControlMessageTable::kInternalFirst) << info.name;
        EXPECT_FALSE(ControlMessageTable::IsInternal(info.id));
        EXPECT_TRUE(ids.insert(info.id).second) << info.name;
        EXPECT_TRUE(names.insert(std::string(info.name)).second) << info.name;
        // Compares addresses, so Find must hand back the very entry that All() walks, not a copy.
        EXPECT_EQ(ControlMessageTable::Find(info.id), &info);
    }
    // The lower bound of the range is not itself an entry, and neither is a number below the
    // range.
    EXPECT_EQ(ControlMessageTable::Find(0x8000), nullptr);
    EXPECT_EQ(ControlMessageTable::Find(4037), nullptr);
}

TEST(ControlMessageTable, EachRoleActsOnItsOwnMessagesAndTheQuery)
{
    using R = StandinRole;
    struct Case {
        unsigned message;
        R accepted;
        R refused;
    };
    // Each row pairs a message with one role that acts on it and one that must not; the refused
    // role is a sample, not the full list.
    const Case cases[] = {
        {STANDIN_NAVI_ROUTESEARCH, R::Navigation, R::Media},
        {STANDIN_NAVI_VOICEGUIDE, R::Navigation, R::Voice},
        {STANDIN_NAVI_VOLUME, R::Navigation, R::Recorder},
        {STANDIN_NAVI_NOTIFY, R::Navigation, R::Popup},
        {STANDIN_VOICE_COMMAND, R::Voice, R::Navigation},
        {STANDIN_PHONELINK_STATE, R::PhoneLink, R::Trip},
        {STANDIN_DMB_ANTENNA, R::Media, R::Navigation},
        {STANDIN_POPUP_ANSWER, R::Popup, R::WaveSound},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ControlMessageTable::AcceptedBy(c.accepted, c.message)) << c.message;
        EXPECT_FALSE(ControlMessageTable::AcceptedBy(c.refused, c.message)) << c.message;
    }
    for (R role : {R::Recorder, R::Media, R::Navigation, R::Popup, R::Voice, R::PhoneLink, R::Trip, R::WaveSound})
        EXPECT_TRUE(ControlMessageTable::AcceptedBy(role, STANDIN_QUERY));
    // Accepting the query must not make a role accept other numbers in the range.
    EXPECT_FALSE(ControlMessageTable::AcceptedBy(R::Recorder, 0x8101));
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

// Scenarios compare STANDIN_QUERY's role answer with these numbers.
TEST(ControlMessageTable, QueryRoleNumbersAreTheDocumentedOnes)
{
    using R = StandinRole;
    // The numbers are written out so that reordering the enumerators fails here.
    const std::pair<R, int> numbers[] = {{R::Recorder, 0}, {R::Media, 1},     {R::Navigation, 2}, {R::Popup, 3},
                                         {R::Voice, 4},    {R::PhoneLink, 5}, {R::Trip, 6},       {R::WaveSound, 7}};
    for (const auto& [role, number] : numbers)
        EXPECT_EQ(static_cast<int>(role), number) << RoleName(role);
}

}  // namespace
}  // namespace standin
