// The popup's messages and their layout into one, two or three bands of the text box.
#include "homescreen/PopupTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The index is the popup mode and each \n starts a new line of the box. If POPUP_MODES grew
// without a new text here, the added entry would be null and the comparison would fail.
const char* const kExpected[POPUP_MODES] = {
    "SD 카드 장착 여부 및 맵 설치여부를\n확인하여 주십시오.",
    "운전중 DMB, 동영상을 시청하지 마십시오.\n시청으로 인한 사고발생에 대한 책임은\n소비자에게 있습니다.",
    "트립 프로그램 실행 중\nSD카드가 제거되었습니다.\n단말기를 재부팅합니다.",
    "USB 장치가 제거 되었습니다.",
    "내비게이션 실행 중 SD카드가 제거되었습니다.\n단말기를 재부팅합니다.",
    "SD카드 잠금 설정을 해제해 주십시오.",
    "터널 등 GPS 수신이 원할하지 않은 지역에서는\n정상적으로 동작하지 않을 수 있으며 \n음소거 상태에서는 동작하지 않습니다.",
    "SD카드 ScreenSaver폴더에\n이미지 파일이 없습니다.",
    "AV기기 설정이 후방카메라일 때는\n외부입력을 실행할 수 없습니다.\nAV기기 설정으로 변경 후 사용하세요.",
    "내비게이션 데이터 로딩중 입니다.\n잠시만 기다리세요.",
    "SD 카드 장착 여부 확인하여 주십시오.",
    "SD #1, #2 카드 장착 여부 및 맵\n설치여부를 확인하여 주십시오.",
    "SD카드에 매뉴얼 파일이 없습니다.\nSD카드를 확인하여 주시기 바랍니다.",
    "멀티미디어를 시작 및 종료중 입니다.\n잠시 후 다시 실행 하세요.",
    "내비게이션이 실행 중 입니다.\n지금 종료하시겠습니까?",
    "음성인식 프로그램이 없습니다.\n확인 후 다시 실행 하세요.",
    "내비게이션을 시작합니다.\n동영상을 종료하시겠습니까?",
    "트립동작 중에는 AVIN 기능이 제한됩니다. ",
};

TEST(PopupTextsTest, EveryModeHasItsTextAsItStands)
{
    for (int mode = 0; mode < POPUP_MODES; ++mode)
        EXPECT_STREQ(PopupTexts::Text(mode), kExpected[mode]) << "mode " << mode;
}

TEST(PopupTextsTest, TheBlanksInsideModes6And17AreKept)
{
    // Trimming the texts would break this: mode 17 ends in a blank, and mode 6 has one before its
    // second line break.
    EXPECT_EQ(std::string(PopupTexts::Text(17)).back(), ' ');
    EXPECT_NE(std::string(PopupTexts::Text(6)).find("있으며 \n"), std::string::npos);
}

TEST(PopupTextsTest, OtherModesHaveNoText)
{
    // 17 is the last mode, so 18 is the first number without a text.
    EXPECT_EQ(PopupTexts::Text(18), nullptr);
    EXPECT_EQ(PopupTexts::Text(20), nullptr);
    EXPECT_EQ(PopupTexts::Text(-1), nullptr);
    // Layout accepts null, so the result of Text can be handed on without a check in between.
    EXPECT_TRUE(PopupTexts::Layout(nullptr).empty());
}

// The expected text and vertical extent of one line; left and right are the same for every line
// and are checked in ExpectBands.
struct Band {
    const char* text;
    int top, bottom;
};

void ExpectBands(int mode, std::initializer_list<Band> bands)
{
    const std::vector<PopupLine> lines = PopupTexts::Layout(PopupTexts::Text(mode));
    // Has to be an ASSERT: with fewer lines than bands the loop would read past the end of the
    // vector.
    ASSERT_EQ(lines.size(), bands.size()) << "mode " << mode;
    std::size_t i = 0;
    for (const Band& band : bands) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " line " + std::to_string(i));
        EXPECT_EQ(lines[i].text, band.text);
        EXPECT_EQ(lines[i].band.left, 188);
        EXPECT_EQ(lines[i].band.right, 618);
        EXPECT_EQ(lines[i].band.top, band.top);
        EXPECT_EQ(lines[i].band.bottom, band.bottom);
        ++i;
    }
}

TEST(PopupTextsTest, OneLineFillsTheWholeBox)
{
    ExpectBands(3, {{"USB 장치가 제거 되었습니다.", 212, 292}});
}

TEST(PopupTextsTest, TwoLinesTakeHalfTheBoxEach)
{
    // The box is 80 pixels high, so each line gets 40 and they meet at 212 + 40 = 252.
    ExpectBands(7, {{"SD카드 ScreenSaver폴더에", 212, 252}, {"이미지 파일이 없습니다.", 252, 292}});
}

TEST(PopupTextsTest, ThreeLinesTakeBandsOf26PixelsTheLastOneDownToTheBottom)
{
    // 80 / 3 is 26 with 2 left over. The third band would end at 264 + 26 = 290 but is extended to
    // 292, so it is 28 high and no row of the box is left out.
    ExpectBands(1, {{"운전중 DMB, 동영상을 시청하지 마십시오.", 212, 238},
                    {"시청으로 인한 사고발생에 대한 책임은", 238, 264},
                    {"소비자에게 있습니다.", 264, 292}});
    // The second line keeps its trailing blank: the text is split at the line breaks and not
    // trimmed.
    ExpectBands(6, {{"터널 등 GPS 수신이 원할하지 않은 지역에서는", 212, 238},
                    {"정상적으로 동작하지 않을 수 있으며 ", 238, 264},
                    {"음소거 상태에서는 동작하지 않습니다.", 264, 292}});
}

TEST(PopupTextsTest, AFourthLineAndWhatFollowsIsNotShown)
{
    // Only three bands exist, so lines four and five are dropped, not appended to the third.
    const std::vector<PopupLine> lines = PopupTexts::Layout("one\ntwo\nthree\nfour\nfive");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].text, "three");
}

}  // namespace
