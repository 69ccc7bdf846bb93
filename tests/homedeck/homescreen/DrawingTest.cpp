// The drawing kit and the home screen's elements drawn into memory DCs from generated test
// images: which key and frame lands where, colour-keyed copies, the popup text and labels.
#include "TestSkin.h"

#include "homescreen/CBrowserPainter.h"
#include "homescreen/CFocusTable.h"
#include "homescreen/CHomeScreenDesc.h"
#include "homescreen/CImageDrawer.h"
#include "homescreen/HomeScreenIds.h"
#include "homescreen/MemDC.h"
#include "homescreen/MyImgList.h"
#include "homescreen/PopupTexts.h"
#include "homescreen/TextRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// An 800 x 480 memory canvas, black.
class Canvas {
public:
    // Create has to come before Fill, which needs a bitmap to paint on. Fill covers 800 x 480
    // whatever size is given here.
    Canvas(int width = 800, int height = 480)
    {
        dc.Create(nullptr, width, height, 0);
        Fill(kBlack);
    }
    void Fill(COLORREF colour)
    {
        dc.FillSolidRect(0, 0, 800, 480, colour);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // The bounding box of every pixel that is not `background`.
    RECT Ink(const RECT& area, COLORREF background = kBlack) const
    {
        // The box starts inside out, so an area without ink returns left > right. For the whole
        // screen that is {800, 480, 0, 0}, which is why tests check right == 0 for "nothing drawn"
        // and left < right for "something drawn". Right and bottom are exclusive: a single pixel
        // at (5, 7) gives {5, 7, 6, 8}.
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        return box;
    }
    MemDC dc;
};

class DrawingTest : public ::testing::Test {
protected:
    // One skin serves all tests of a suite, so a test that removes or rewrites an image has to
    // restore it for the tests after it. A derived fixture is a suite of its own and gets a new
    // skin.
    static void SetUpTestSuite() { skin = new TestSkin; }
    static void TearDownTestSuite()
    {
        delete skin;
        skin = nullptr;
    }

    void SetUp() override
    {
        desc = std::make_unique<ScreenDesc>();
        // Everything starts at zero, so a field that Fill leaves alone reads as 0.
        std::memset(desc.get(), 0, sizeof(ScreenDesc));
        // The true asks for the phone link button, which the button table further down expects at
        // index 13.
        CHomeScreenDesc::Fill(*desc, true, &drawer, nullptr);
        state.suspended = 0;
    }

    // LoadImages answers 1 only when it really loads. A failed ASSERT leaves this helper but not
    // the test that called it.
    void Load() { ASSERT_EQ(images.LoadImages(), 1); }
    // Tests change desc and state first and call this afterwards, so each painter is built from
    // the values under test.
    CBrowserPainter Painter() const { return CBrowserPainter(*desc, state, focus); }

    static TestSkin* skin;
    // Being declared before the drawer, it is destroyed after it, so the bitmaps outlast the
    // object that draws from them.
    MyImgList images;     // loads the table for the test and releases it afterwards
    CImageDrawer drawer;  // draws from the table, owns nothing
    std::unique_ptr<ScreenDesc> desc;
    BrowserState state;
    CFocusTable focus;
};

TestSkin* DrawingTest::skin = nullptr;

// ---- loading ----

TEST_F(DrawingTest, LoadingFillsEveryRowOnceAndASecondLoadChangesNothing)
{
    Load();
    // The handles are kept so that the second load can be shown to have replaced none of them.
    HBITMAP before[IMAGE_KEY_COUNT];
    for (int key = 0; key < IMAGE_KEY_COUNT; ++key) {
        before[key] = ImageTable[key].bitmap;
        EXPECT_NE(before[key], nullptr) << "key " << key;
    }
    // 0 means the table was already loaded.
    EXPECT_EQ(images.LoadImages(), 0);
    for (int key = 0; key < IMAGE_KEY_COUNT; ++key)
        EXPECT_EQ(ImageTable[key].bitmap, before[key]) << "key " << key;
}

TEST_F(DrawingTest, AMissingFileLeavesOnlyItsRowEmptyAndThatKeyDrawsNothing)
{
    skin->Remove(IMG_VOICE_ON);
    Load();
    // The files have been read by now, so the shared skin can be put right before any check has a
    // chance to end the test.
    skin->Restore(IMG_VOICE_ON);
    // The comparison works in both directions: the voice key's row must be empty, and every other
    // row must be filled.
    for (int key = 0; key < IMAGE_KEY_COUNT; ++key)
        EXPECT_EQ(ImageTable[key].bitmap == nullptr, key == IMG_VOICE_ON) << "key " << key;
    Canvas canvas;
    drawer.DrawAtHome(&canvas.dc, IMG_VOICE_ON);
    // Both voice keys have their place at (565, 24), so the same pixel first shows that nothing
    // was drawn and then that a neighbouring key still draws.
    EXPECT_EQ(canvas.At(565, 24), kBlack);
    drawer.DrawAtHome(&canvas.dc, IMG_VOICE_NOR);
    EXPECT_EQ(canvas.At(565, 24), TestSkin::ColourOf(IMG_VOICE_NOR));
}

TEST_F(DrawingTest, OnlyTheLoadingObjectReleasesTheBitmaps)
{
    {
        // The fixture's own images object is deliberately not loaded here; otherwise this load
        // would answer 0. The inner scope ends the owner's life before the last loop looks at the
        // table.
        MyImgList owner;
        ASSERT_EQ(owner.LoadImages(), 1);
        {
            CImageDrawer other;  // constructed and destroyed while the table is loaded
        }
        for (int key = 0; key < IMAGE_KEY_COUNT; ++key)
            ASSERT_NE(ImageTable[key].bitmap, nullptr) << "key " << key;
    }
    for (int key = 0; key < IMAGE_KEY_COUNT; ++key)
        EXPECT_EQ(ImageTable[key].bitmap, nullptr) << "key " << key;
}

// ---- the drawing slots ----

TEST_F(DrawingTest, KeysOutsideTheTableAndANullDcDrawNothing)
{
    Load();
    Canvas canvas;
    // The keys run from 0 to 65, so 66 is the first one past the end. -1 is negative like the key
    // of the terminating row and must not be taken for an image.
    drawer.DrawAt(&canvas.dc, 66, 0, 0);
    drawer.DrawAt(&canvas.dc, -1, 0, 0);
    drawer.DrawFrame(&canvas.dc, 66, 2, 0, 0, 0, SRCCOPY);
    // A null DC leaves no pixels to look at; the test here is that the call returns.
    drawer.DrawAt(nullptr, IMG_BACKGROUND, 0, 0);
    EXPECT_EQ(canvas.Ink({0, 0, 800, 480}).right, 0);
}

TEST_F(DrawingTest, DrawFrameCopiesOneFrameOfTheStripAtTheRowsPlace)
{
    Load();
    Canvas canvas;
    // Frame 7 of 10 starts at 7 * 27 = 189 in the strip. The two -1 arguments take the position
    // from the table row, (63, 16), so the frame covers x 63 to 89 and y 16 to 53.
    drawer.DrawFrame(&canvas.dc, IMG_CLOCK_DIGITS, 10, 7, -1, -1, SRCCOPY);
    EXPECT_EQ(canvas.At(63, 16), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 7));
    EXPECT_EQ(canvas.At(89, 53), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 7));
    EXPECT_EQ(canvas.At(90, 16), kBlack);  // one frame wide: 270 / 10
    EXPECT_EQ(canvas.At(62, 16), kBlack);
    EXPECT_EQ(canvas.At(63, 54), kBlack);
}

TEST_F(DrawingTest, AFrameOutsideTheStripDrawsNothing)
{
    Load();
    Canvas canvas;
    // Ten frames are numbered 0 to 9, so frame 10 lies just past the strip. The next call has a
    // frame count of 0, from which no frame width can be worked out.
    drawer.DrawFrame(&canvas.dc, IMG_CLOCK_DIGITS, 10, 10, 0, 0, SRCCOPY);
    drawer.DrawFrame(&canvas.dc, IMG_CLOCK_DIGITS, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Ink({0, 0, 800, 480}).right, 0);
}

TEST_F(DrawingTest, TheColourKeyLeavesTheDestinationWhateverTheRasterOperation)
{
    const COLORREF right = RGB(10, 200, 30);
    // The image is 59 pixels wide and drawn at x = 100. Columns 100 to 128 are checked as magenta
    // and 130 to 158 as the other colour; the middle column, 129, is left out.
    skin->WriteHalfMagenta(IMG_SMART_NOR, right);
    Load();
    skin->Restore(IMG_SMART_NOR);
    Canvas canvas;
    canvas.Fill(kWhite);
    drawer.SetTransparent(1, RGB(255, 0, 255));
    // A plain copy with BLACKNESS would turn the whole rectangle black. Finding the image's colour
    // on the right shows that the operation is not applied while the colour key is on.
    drawer.DrawAtRop(&canvas.dc, IMG_SMART_NOR, 100, 100, BLACKNESS);
    drawer.SetTransparent(0, 0);
    EXPECT_EQ(canvas.At(100, 100), kWhite);
    EXPECT_EQ(canvas.At(128, 133), kWhite);
    EXPECT_EQ(canvas.At(130, 100), right);
    EXPECT_EQ(canvas.At(158, 133), right);
}

TEST_F(DrawingTest, DrawRegionAndDrawTopLeftCopyPartsOfTheBitmap)
{
    Load();
    Canvas canvas;
    // Digits are 27 pixels wide, so a source x of 27 * 3 = 81 is the left edge of digit 3.
    drawer.DrawRegion(&canvas.dc, IMG_CLOCK_DIGITS, 0, 0, 27, 38, 27 * 3, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 3));
    // The source is the bitmap's upper left corner, so digit 0 appears at x 100 to 109 and column
    // 110 stays black.
    drawer.DrawTopLeft(&canvas.dc, IMG_CLOCK_DIGITS, 100, 0, 10, 10);
    EXPECT_EQ(canvas.At(109, 9), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 0));
    EXPECT_EQ(canvas.At(110, 0), kBlack);
}

// ---- the home screen's elements ----

struct Look {
    // An index into desc->buttons, except in the sound button's test, which stores the sub-state
    // here.
    int button;
    int normalKey;
    int pressedKey;
};

TEST_F(DrawingTest, EachButtonShowsItsNormalAndPressedImageOverItsWholeRectangle)
{
    Load();
    // These are the looks of sub-state 0. The gaps in the numbers are indexes that have no button.
    const Look looks[] = {{0, 1, 2},   {1, 3, 4},   {2, 5, 6},   {3, 7, 8},   {4, 9, 10},
                          {5, 11, 12}, {6, 13, 14}, {7, 15, 16}, {8, 17, 18}, {12, 25, 26},
                          {13, 27, 28}, {14, 39, 40}, {16, 33, 34}, {17, 43, 44}, {28, 61, 62}};
    for (const Look& look : looks) {
        SCOPED_TRACE("button " + std::to_string(look.button));
        const ButtonDesc& b = desc->buttons[look.button];
        // Two opposite corners and the centre: an image that is too small or misplaced misses at
        // least one of them. The pixel just right of the rectangle, checked below, catches one
        // that is too wide.
        const POINT points[] = {{b.x, b.y}, {b.x + b.width / 2, b.y + b.height / 2},
                                {b.x + b.width - 1, b.y + b.height - 1}};
        for (int pressed = 0; pressed <= 1; ++pressed) {
            // A new canvas for each pass keeps the normal image from standing in for a pressed one
            // that was not drawn.
            Canvas canvas;
            state.pressed[look.button] = pressed;
            Painter().DrawButton(&canvas.dc, look.button);
            const COLORREF expected = TestSkin::ColourOf(pressed ? look.pressedKey : look.normalKey);
            for (const POINT& p : points)
                EXPECT_EQ(canvas.At(p.x, p.y), expected) << "pressed " << pressed << " at " << p.x << "," << p.y;
            EXPECT_EQ(canvas.At(b.x + b.width, b.y), kBlack) << "pressed " << pressed;
        }
        // The state is shared by the whole loop, so the button is released again before the next
        // one.
        state.pressed[look.button] = 0;
    }
}

TEST_F(DrawingTest, TheSoundButtonShowsNormalMutedAndAutomaticVolume)
{
    Load();
    // The first number is the sub-state here: 0 normal, 1 muted, 2 automatic volume.
    const Look bySubState[] = {{0, 33, 34}, {1, 35, 36}, {2, 37, 38}};
    for (const Look& sub : bySubState) {
        SCOPED_TRACE("sub-state " + std::to_string(sub.button));
        state.subStates[HS_BUTTON_SOUND] = sub.button;
        for (int pressed = 0; pressed <= 1; ++pressed) {
            Canvas canvas;
            state.pressed[HS_BUTTON_SOUND] = pressed;
            Painter().DrawButton(&canvas.dc, HS_BUTTON_SOUND);
            // The first and last pixel of the button: 734 + 59 - 1 = 792 and 436 + 34 - 1 = 469.
            EXPECT_EQ(canvas.At(734, 436), TestSkin::ColourOf(pressed ? sub.pressedKey : sub.normalKey));
            EXPECT_EQ(canvas.At(792, 469), TestSkin::ColourOf(pressed ? sub.pressedKey : sub.normalKey));
        }
    }
}

TEST_F(DrawingTest, TheFmButtonShowsItsOffLook)
{
    Load();
    // The sub-state selects the second pair of images; the point checked lies well inside the
    // button's rectangle.
    state.subStates[HS_BUTTON_FMT] = FMT_STATE_OFF;
    Canvas canvas;
    Painter().DrawButton(&canvas.dc, HS_BUTTON_FMT);
    EXPECT_EQ(canvas.At(600, 450), TestSkin::ColourOf(IMG_FMT_OFF_NOR));
}

TEST_F(DrawingTest, ClockDigitsShowTheFrameOfTheirState)
{
    Load();
    Canvas canvas;
    // An indicator's state is the number of the frame it shows, so for a clock digit it is the
    // digit itself.
    state.indicatorStates[HS_IND_HOUR_TENS] = 0;
    state.indicatorStates[HS_IND_HOUR_UNITS] = 9;
    state.indicatorStates[HS_IND_MINUTE_TENS] = 3;
    state.indicatorStates[HS_IND_AMPM] = 1;
    const CBrowserPainter painter = Painter();
    for (int i : {HS_IND_HOUR_TENS, HS_IND_HOUR_UNITS, HS_IND_MINUTE_TENS, HS_IND_COLON, HS_IND_AMPM})
        painter.DrawIndicator(&canvas.dc, i);
    EXPECT_EQ(canvas.At(63, 16), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 0));
    EXPECT_EQ(canvas.At(89, 53), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 0));
    // The hour's tens end at x = 89 and its units begin at 90, so these neighbouring pixels also
    // show that neither digit runs into the other.
    EXPECT_EQ(canvas.At(90, 16), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 9));
    EXPECT_EQ(canvas.At(129, 30), TestSkin::ColourOf(IMG_CLOCK_DIGITS, 3));
    EXPECT_EQ(canvas.At(117, 16), TestSkin::ColourOf(IMG_CLOCK_COLON));
    EXPECT_EQ(canvas.At(42, 40), TestSkin::ColourOf(IMG_AMPM, 1));
}

TEST_F(DrawingTest, HiddenIndicatorsAndASuspendedWindowDrawNothing)
{
    Load();
    Canvas canvas;
    // A state other than 0 does not make an indicator visible when its description hides it.
    state.indicatorStates[HS_IND_DMB_ANTENNA] = 3;
    Painter().DrawIndicator(&canvas.dc, HS_IND_DMB_ANTENNA);
    Painter().DrawIndicator(&canvas.dc, HS_IND_LOWER_BAR);
    // The same background call fills the screen in a later test, so suspension is what stops it
    // here.
    state.suspended = 1;
    Painter().DrawBackground(&canvas.dc);
    Painter().DrawButton(&canvas.dc, HS_BUTTON_NAVI);
    Painter().DrawIndicator(&canvas.dc, HS_IND_GPS);
    EXPECT_EQ(canvas.Ink({0, 0, 800, 480}).right, 0);
}

TEST_F(DrawingTest, AButtonKeyOfMinusOneShowsTheBackgroundUnderIt)
{
    // The right half of the background becomes (1, 2, 3) and the left half magenta. The button
    // lies in the right half, so copying from the bitmap's origin instead of from under the button
    // would show magenta.
    skin->WriteHalfMagenta(IMG_BACKGROUND, RGB(1, 2, 3));
    Load();
    skin->Restore(IMG_BACKGROUND);
    desc->buttons[HS_BUTTON_SETTING].normalKeys[0] = -1;
    Canvas canvas;
    Painter().DrawButton(&canvas.dc, HS_BUTTON_SETTING);
    EXPECT_EQ(canvas.At(632, 355), RGB(1, 2, 3));
    // Only the button's own rectangle is repainted; the column to its left keeps the canvas
    // colour.
    EXPECT_EQ(canvas.At(631, 355), kBlack);
}

TEST_F(DrawingTest, TheBackgroundFillsTheScreen)
{
    Load();
    Canvas canvas;
    Painter().DrawBackground(&canvas.dc);
    EXPECT_EQ(canvas.At(0, 0), TestSkin::ColourOf(IMG_BACKGROUND));
    EXPECT_EQ(canvas.At(799, 479), TestSkin::ColourOf(IMG_BACKGROUND));
}

// ---- buffers ----

TEST(MemDCTest, ABufferIsCreatedOnceUntilReleased)
{
    MemDC buffer;
    EXPECT_EQ(buffer.Create(nullptr, 20, 10, 7), 1);
    // The second call is turned down and leaves the buffer as it was, so the tag remains 7 and not
    // 8.
    EXPECT_EQ(buffer.Create(nullptr, 20, 10, 8), 0);
    EXPECT_EQ(buffer.Tag(), 7);
    // The last pixel of a 20 x 10 buffer, which shows that it has its full size.
    buffer.SetPixel(19, 9, kWhite);
    EXPECT_EQ(buffer.GetPixel(19, 9), kWhite);
    buffer.Release();
    EXPECT_FALSE(buffer.IsCreated());
    EXPECT_EQ(buffer.Create(nullptr, 20, 10, 9), 1);
}

// ---- text ----

class TextDrawingTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // Without the font package the text tests are skipped instead of failing. The file has to
        // be in place before AddFontResource can register it.
        if (!skin->InstallPopupFont())
            GTEST_SKIP() << "fonts-nanum is not installed";
        ASSERT_GT(AddFontResource(POPUP_FONT_FILE), 0);
    }
    void TearDown() override { RemoveFontResource(POPUP_FONT_FILE); }
};

TEST_F(TextDrawingTest, APopupLineIsCentredInTheBoxBothWays)
{
    Canvas canvas;
    // Message 3 is a single line, so its band is the whole text box, 188 to 618 by 212 to 292,
    // with its centre at (403, 252).
    const PopupLine line = PopupTexts::Layout(PopupTexts::Text(3)).front();
    DrawPopupText(&canvas.dc, line.text.c_str(), line.band, 0x5C5247, 21, 22, FW_BOLD, "");
    const RECT ink = canvas.Ink({0, 0, 800, 480});
    ASSERT_LT(ink.left, ink.right) << "nothing was drawn";
    // The ink of the glyphs is not quite symmetrical within the measured text, hence a tolerance
    // of 2 pixels across and 4 down.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (188 + 618) / 2.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (212 + 292) / 2.0, 4.0);
    EXPECT_GE(ink.left, 188);
    EXPECT_LE(ink.right, 618);
    // The popup's colour, at least at the strokes' cores.
    bool found = false;
    for (int y = ink.top; y < ink.bottom && !found; ++y)
        for (int x = ink.left; x < ink.right && !found; ++x)
            found = canvas.At(x, y) == 0x5C5247;
    EXPECT_TRUE(found);
}

TEST_F(TextDrawingTest, ThreeLinesEachSitInTheirOwnBand)
{
    Canvas canvas;
    for (const PopupLine& line : PopupTexts::Layout(PopupTexts::Text(1))) {
        DrawPopupText(&canvas.dc, line.text.c_str(), line.band, 0x5C5247, 21, 22, FW_BOLD, "");
        // The lines share one canvas, so the search is limited to this line's band and the ink of
        // the others does not count.
        const RECT ink = canvas.Ink(line.band);
        SCOPED_TRACE(line.text);
        ASSERT_LT(ink.left, ink.right);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 403.0, 2.0);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (line.band.top + line.band.bottom) / 2.0, 4.0);
    }
}

TEST_F(TextDrawingTest, EllipsisKeepsATextThatFitsAndShortensOneThatDoesNot)
{
    Canvas canvas;
    HFONT font = CreateFont(22, 0, 0, 0, FW_BOLD, 0, 0, 0, 1, 0, 2, 5, 0, POPUP_FONT_FACE);
    // EllipsisText gets only the DC, so the font has to be selected before anything is measured.
    // The previous one is kept because a font must be deselected before it is deleted.
    HGDIOBJ previous = canvas.dc.SelectObject(font);
    const std::string text = "내비게이션 실행 중";
    const int width = canvas.dc.GetTextExtent(text).cx;
    // A text exactly as wide as the limit still fits; one pixel less, in the next call, forces the
    // shortening.
    EXPECT_EQ(EllipsisText(&canvas.dc, text, width), text);
    const std::string shortened = EllipsisText(&canvas.dc, text, width - 1);
    ASSERT_GE(shortened.size(), 3u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    EXPECT_LT(canvas.dc.GetTextExtent(shortened).cx, width - 1);
    // Searching backwards from position 0 can match only at the start, so this checks that what
    // precedes the dots is a prefix of the text.
    EXPECT_EQ(text.rfind(shortened.substr(0, shortened.size() - 3), 0), 0u);  // whole characters of the head
    // Two pixels do not even hold the dots, yet they are returned: the result can be wider than
    // the limit.
    EXPECT_EQ(EllipsisText(&canvas.dc, text, 2), "...");
    canvas.dc.SelectObject(previous);
    DeleteObject(font);
}

TEST_F(TextDrawingTest, AShownLabelDrawsItsTextOverTheBackgroundUnderIt)
{
    Load();
    Canvas canvas;
    // Fill leaves this label hidden, so the test has to switch it on.
    desc->labels[HS_LABEL_AUTO_VOLUME].shown = 1;
    state.labelTexts[HS_LABEL_AUTO_VOLUME] = "AVC: 3";
    Painter().DrawLabel(&canvas.dc, HS_LABEL_AUTO_VOLUME, true);
    const RECT area{200, 0, 338, 30};
    EXPECT_EQ(canvas.At(200, 0), TestSkin::ColourOf(IMG_BACKGROUND));
    // The label has painted the background first, so ink here means any pixel that differs from
    // the background's colour, not from black.
    const RECT ink = canvas.Ink(area, TestSkin::ColourOf(IMG_BACKGROUND));
    EXPECT_LT(ink.left, ink.right) << "no text in the label";
    // The label covers x 200 to 337, so this is the first column outside it.
    EXPECT_EQ(canvas.At(338, 0), kBlack);
}

TEST_F(TextDrawingTest, ALabelThatIsNotShownDrawsNothing)
{
    Load();
    Canvas canvas;
    // The text is set but shown stays 0, so having a text is not enough to make a label appear.
    state.labelTexts[HS_LABEL_AUTO_VOLUME] = "AVC: 3";
    Painter().DrawLabel(&canvas.dc, HS_LABEL_AUTO_VOLUME, true);
    EXPECT_EQ(canvas.Ink({0, 0, 800, 480}).right, 0);
}

}  // namespace
