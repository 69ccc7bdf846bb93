#include "standin/ControlMessageTable.h"
#include "standin/MessageLabels.h"
#include "standin/ReceiptText.h"
#include "standin/StandinRole.h"

#include <gtest/gtest.h>

#include <array>

namespace standin {
namespace {

// Scenarios check these lines with `expect log`, so their form is part of the contract.
TEST(ReceiptText, LogLinesNameTheReceiverTheMessageAndBothParameters)
{
    EXPECT_EQ(ReceiptText::LogLine("NAVI_MAIN", "ZENTRAMAP_MSG_BROADCAST", 1000, 0),
              "NAVI_MAIN received ZENTRAMAP_MSG_BROADCAST wParam=1000 lParam=0");
    EXPECT_EQ(ReceiptText::LogLine("WAVE_SOUND", "WM_PLAY_SOUND", 100, -1),
              "WAVE_SOUND received WM_PLAY_SOUND wParam=100 lParam=-1");
    EXPECT_EQ(ReceiptText::SentLine("DMB_MAIN", "WM_MEDIA_APP_ENDED", 2, 1, "all top-level windows"),
              "DMB_MAIN sends WM_MEDIA_APP_ENDED wParam=2 lParam=1 to all top-level windows");
    EXPECT_EQ(ReceiptText::Label("WM_TRIP_MENU", 12, 1), "WM_TRIP_MENU (12, 1)");
}

TEST(ReceiptText, CopyDataShowsItsPayloadInHexUpToALimit)
{
    const std::array<unsigned char, 4> step{3, 0, 0, 0};
    // The bytes appear in memory order, so the little-endian number 3 reads 03 00 00 00.
    EXPECT_EQ(ReceiptText::CopyDataLogLine("NAVI_MAIN", 1069, 4, step.data()),
              "NAVI_MAIN received WM_COPYDATA dwData=1069 cbData=4 data=03 00 00 00");
    EXPECT_EQ(ReceiptText::CopyDataLogLine("NAVI_MAIN", 1326, 0, nullptr),
              "NAVI_MAIN received WM_COPYDATA dwData=1326 cbData=0");
    // A size of 1 limits the output to the first byte although four are there.
    EXPECT_EQ(ReceiptText::CopyDataLabel(1081, 1, step.data()), "WM_COPYDATA 1081 [03]");

    std::array<unsigned char, 40> big{};
    big[0] = 0xAB;
    const std::string hex = ReceiptText::HexBytes(big.data(), static_cast<DWORD>(big.size()));
    EXPECT_EQ(hex.substr(0, 6), "AB 00 ");
    // Each shown byte takes two digits and a blank, less the blank after the last one, plus four
    // characters for " ...". With two bytes shown that would be 2 * 3 - 1 + 4 = 9. The 40 bytes
    // must stay above kShownBytes, or nothing is cut off.
    EXPECT_EQ(hex.size(), ReceiptText::kShownBytes * 3 - 1 + 4);
    EXPECT_EQ(hex.substr(hex.size() - 4), " ...");
    // A size without data (a broken record) shows nothing rather than reading anywhere.
    EXPECT_EQ(ReceiptText::HexBytes(nullptr, 8), "");
}

TEST(MessageLabels, NamesRegisteredNumberedAndControlMessages)
{
    MessageLabels labels;
    labels.AddRegistered(0xC010, "ZENTRAMAP_MSG_BROADCAST");
    // RegisterWindowMessage returns 0 when it fails, so an id of 0 must not be stored with a name.
    labels.AddRegistered(0, "NEVER_REGISTERED");
    EXPECT_EQ(labels.NameOf(0xC010), "ZENTRAMAP_MSG_BROADCAST");
    EXPECT_TRUE(labels.IsRegistered(0xC010));
    EXPECT_FALSE(labels.IsRegistered(0));
    EXPECT_EQ(labels.NameOf(1254), "WM_PLAY_SOUND");
    EXPECT_EQ(labels.NameOf(4036), "WM_MEDIA_APP_ENDED");
    EXPECT_EQ(labels.NameOf(10114), "UM_POPUP_RESULT");
    EXPECT_EQ(labels.NameOf(0x0010), "WM_CLOSE");
    EXPECT_EQ(labels.NameOf(STANDIN_NAVI_VOLUME), "STANDIN_NAVI_VOLUME");
    EXPECT_EQ(labels.NameOf(1603), "message 1603");
    // 0xC011 is 49169: the id next to a registered one gets its plain number in decimal.
    EXPECT_EQ(labels.NameOf(0xC011), "message 49169");
}

TEST(StandinRole, ManifestNamesRoundTripWithoutRegardToCase)
{
    using R = StandinRole;
    for (R role : {R::Recorder, R::Media, R::Navigation, R::Popup, R::Voice, R::PhoneLink, R::Trip, R::WaveSound}) {
        EXPECT_EQ(ParseRole(RoleName(role)), role);
        EXPECT_NE(RoleNameList().find(RoleName(role)), std::string_view::npos);
    }
    EXPECT_EQ(ParseRole("NAVIGATION"), R::Navigation);
    EXPECT_EQ(ParseRole("PhoneLink"), R::PhoneLink);
    // A shortened name is no match; the whole name must be given.
    EXPECT_EQ(ParseRole("navi"), std::nullopt);
    EXPECT_EQ(ParseRole(""), std::nullopt);
}

}  // namespace
}  // namespace standin
