// The placeholder and the popup drawn into a memory bitmap: colours where the layout puts them,
// text where text belongs, the pressed look of a button.
#include "PlaceholderPainter.h"
#include "PopupPainter.h"

#include <gtest/gtest.h>

namespace {

using standin::PopupKind;
using standin::PopupScript;
using standin::TouchButton;

// Gives each test a fresh 800 x 480 bitmap selected into a memory device context, so painting can
// be checked by reading pixels back. A failed ASSERT in SetUp skips the test body, but TearDown
// still runs.
class Canvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 800, 480));
        previous = dc.SelectObject(bitmap.m_hObject);
    }
    void TearDown() override
    {
        // The bitmap is destroyed before the device context, since members go in reverse order, so
        // it has to be deselected first. previous stays null when SetUp failed early.
        if (previous != nullptr)
            dc.SelectObject(previous);
    }

    std::uint32_t At(int x, int y) const
    {
        // COLORREF keeps red in the low byte; the result is 0xRRGGBB. RGB(0xCC, 0x22, 0x11) is
        // stored as 0x1122CC and comes back as 0xCC2211.
        const COLORREF c = dc.GetPixel(x, y);
        return static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
               GetBValue(c);
    }
    // True when some pixel of the box differs from the colour: something was drawn there.
    bool Drawn(const CRect& box, std::uint32_t background) const
    {
        // Right and bottom are exclusive, as in a Windows rectangle.
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (At(x, y) != background)
                    return true;
            }
        }
        return false;
    }

    CDC dc;
    CBitmap bitmap;
    HGDIOBJ previous = nullptr;
    PlaceholderPainter painter{"NanumGothic"};
};

TEST_F(Canvas, ThePlaceholderShowsTheRoleColourBandsAndItsTexts)
{
    PlaceholderContent content;
    content.title = "NAVI_MAIN";
    content.name = "Navigation";
    content.details = "navigation stand-in";
    content.status = {"state: running"};
    content.colour = PlaceholderPainter::RoleColour(standin::StandinRole::Navigation);
    painter.Paint(dc, CRect(0, 0, 800, 480), content);

    const std::uint32_t band = PlaceholderPainter::Shade(content.colour, 70);
    // The samples lie 2 pixels from an edge, clear of the text, so they show the plain fill of the
    // middle and of the bands.
    EXPECT_EQ(At(2, 200), content.colour);
    EXPECT_EQ(At(797, 300), content.colour);
    EXPECT_EQ(At(2, 2), band);
    EXPECT_EQ(At(797, 477), band);
    EXPECT_NE(band, content.colour);
    EXPECT_TRUE(Drawn(CRect(10, 3, 400, 30), band)) << "no title in the top band";
    EXPECT_TRUE(Drawn(CRect(200, 60, 600, 200), content.colour)) << "no name in the middle";
    EXPECT_TRUE(Drawn(CRect(10, 452, 400, 478), band)) << "no last-message line at the bottom";
}

TEST_F(Canvas, EveryRoleHasItsOwnColourAndAnOverrideWins)
{
    using R = standin::StandinRole;
    const R roles[] = {R::Recorder, R::Media, R::Navigation, R::Popup, R::Voice, R::PhoneLink, R::Trip, R::WaveSound};
    for (size_t i = 0; i < std::size(roles); ++i) {
        // Starting at i + 1 compares each pair once and no colour with itself: 28 pairs for the 8
        // roles.
        for (size_t j = i + 1; j < std::size(roles); ++j)
            EXPECT_NE(PlaceholderPainter::RoleColour(roles[i]), PlaceholderPainter::RoleColour(roles[j]));
    }
    PlaceholderContent content;
    content.title = "X";
    content.colour = 0x123456;
    painter.Paint(dc, CRect(0, 0, 240, 360), content);
    EXPECT_EQ(At(2, 200), 0x123456u);
    EXPECT_EQ(At(237, 200), 0x123456u);
}

TEST_F(Canvas, APressedButtonLooksPressed)
{
    const PopupPainter popup(painter);
    const PopupScript script = PopupScript::For("MOVIE");
    std::vector<TouchButton> buttons{TouchButton({167, 331, 400, 396}, 1), TouchButton({400, 331, 633, 396}, 0)};
    popup.PaintQuestion(dc, CRect(0, 0, 800, 480), "MSG_POPUP", script, buttons);
    EXPECT_EQ(At(10, 10), PopupPainter::kScreenColour);
    // (172, 337) lies 5 and 6 pixels inside the first button and shows its face; (168, 332) lies 1
    // pixel inside and shows the rim, which has the box colour until the button is pressed.
    EXPECT_EQ(At(172, 337), PopupPainter::kButtonColour);
    EXPECT_EQ(At(168, 332), PopupPainter::kBoxColour);
    EXPECT_TRUE(Drawn(CRect(190, 140, 610, 310), PopupPainter::kBoxColour)) << "no question";

    // The point is inside the first button only, so the second paint must change that one alone.
    ASSERT_TRUE(buttons[0].Down({200, 350}));
    popup.PaintQuestion(dc, CRect(0, 0, 800, 480), "MSG_POPUP", script, buttons);
    EXPECT_EQ(At(172, 337), PopupPainter::kPressedColour);
    EXPECT_EQ(At(168, 332), PopupPainter::kPressedRimColour);
    EXPECT_EQ(At(405, 337), PopupPainter::kButtonColour) << "the other button stays as it was";
}

TEST_F(Canvas, ThePowerOffPictureIsCentredOnBlackAndATextStandsInForAMissingOne)
{
    const PopupPainter popup(painter);
    const PopupScript script = PopupScript::For("OFF");
    CBitmap none;
    popup.PaintPowerOff(dc, CRect(0, 0, 800, 480), none, script);
    EXPECT_EQ(At(10, 10), 0x000000u);
    EXPECT_TRUE(Drawn(CRect(200, 180, 600, 260), 0x000000)) << "no text without a picture";

    CDC pictureDc;
    ASSERT_TRUE(pictureDc.CreateCompatibleDC(&dc));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 100, 50));
    HGDIOBJ old = pictureDc.SelectObject(picture.m_hObject);
    pictureDc.FillSolidRect(0, 0, 100, 50, RGB(0xCC, 0x22, 0x11));
    // A bitmap can be selected into only one device context at a time, so it is released here
    // before PaintPowerOff uses it.
    pictureDc.SelectObject(old);
    popup.PaintPowerOff(dc, CRect(0, 0, 800, 480), picture, script);
    // Centred means (800 - 100) / 2 = 350 and (480 - 50) / 2 = 215, so the picture covers x 350 to
    // 449 and y 215 to 264; 349 and 450 are the first black columns beside it.
    EXPECT_EQ(At(400, 240), 0xCC2211u);
    EXPECT_EQ(At(350, 215), 0xCC2211u);
    EXPECT_EQ(At(349, 240), 0x000000u);
    EXPECT_EQ(At(450, 240), 0x000000u);
}

}  // namespace
