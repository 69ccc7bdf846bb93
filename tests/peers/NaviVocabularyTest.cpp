/*
 * Fixes which channels a navigation notification is sent on and which names the notification and
 * command numbers carry.
 */
#include "standin/NaviVocabulary.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(NaviVocabulary, EachNotificationTravelsWhereItsReceiversListen)
{
    // The flags are independent, so a code may use the first channel, the second or both.
    const NaviChannels both{true, true};
    const NaviChannels homedeck{true, false};
    const NaviChannels wardkeep{false, true};
    struct Case {
        unsigned code;
        NaviChannels channels;
    };
    const Case cases[] = {
        {1000, both},     {1011, both},     {1015, both},     {1016, both},     {1204, wardkeep},
        {1014, homedeck}, {1018, homedeck}, {1100, homedeck}, {1102, homedeck}, {1200, homedeck},
        {1201, homedeck}, {1202, homedeck}, {1400, homedeck}, {1401, homedeck}, {4242, both},
    };
    // The whole pair is compared, so a code sent on one channel too many fails as surely as one
    // that misses a channel.
    for (const Case& c : cases)
        EXPECT_EQ(NaviVocabulary::ChannelsFor(c.code), c.channels) << c.code;
}

TEST(NaviVocabulary, NamesNotificationsAndCommands)
{
    EXPECT_EQ(NaviVocabulary::NotificationName(1016), "BM_NOTIFY_DESTORY_END");
    EXPECT_EQ(NaviVocabulary::NotificationName(1400), "BM_START_ROUTESEARCH");
    EXPECT_EQ(NaviVocabulary::NotificationName(1202), "");
    EXPECT_EQ(NaviVocabulary::CommandName(1069), "NAVI_CD_VOLUME");
    EXPECT_EQ(NaviVocabulary::CommandName(1326), "NAVI_CD_POPUP_CLOSED");
    EXPECT_EQ(NaviVocabulary::CommandName(1088), "");
}

}  // namespace
}  // namespace standin
