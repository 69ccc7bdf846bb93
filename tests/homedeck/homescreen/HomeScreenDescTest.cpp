// The home screen's description as the frame fills it: the buttons with their images per
// sub-state and their rectangles, the indicators, the label and the messages.
#include "homescreen/CFocusTable.h"
#include "homescreen/CHomeScreenDesc.h"
#include "homescreen/HomeScreenIds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

// It does nothing; the tests only compare its address with the one stored in the description.
void Refresh(HWND) {}

// Builds a zeroed description and fills it without a drawer, so these tests need neither images
// nor a DC. The caller owns the result.
std::unique_ptr<ScreenDesc> HomeDesc(bool phoneLink)
{
    auto desc = std::make_unique<ScreenDesc>();
    std::memset(desc.get(), 0, sizeof(ScreenDesc));
    CHomeScreenDesc::Fill(*desc, phoneLink, nullptr, &Refresh);
    return desc;
}

// One expected button: its image keys for the three sub-states, then its rectangle. Buttons with a
// single look have 0 in the other two places.
struct ButtonRow {
    int index;
    int normal[3];
    int pressed[3];
    int x, y, w, h;
};

// Button 14 has two looks and buttons 16 and 28 have three. 16 and 28 share their keys for
// sub-states 1 and 2 although their rectangles differ in size and place.
const ButtonRow kButtons[] = {
    {0, {1, 0, 0}, {2, 0, 0}, 459, 355, 156, 43},
    {1, {3, 0, 0}, {4, 0, 0}, 459, 271, 156, 43},
    {2, {5, 0, 0}, {6, 0, 0}, 632, 96, 156, 43},
    {3, {7, 0, 0}, {8, 0, 0}, 151, 140, 201, 201},
    {4, {9, 0, 0}, {10, 0, 0}, 255, 12, 110, 77},
    {5, {11, 0, 0}, {12, 0, 0}, 255, 391, 110, 77},
    {6, {13, 0, 0}, {14, 0, 0}, 10, 204, 110, 77},
    {7, {15, 0, 0}, {16, 0, 0}, 632, 180, 156, 43},
    {8, {17, 0, 0}, {18, 0, 0}, 459, 180, 156, 43},
    {12, {25, 0, 0}, {26, 0, 0}, 632, 355, 156, 43},
    {13, {27, 0, 0}, {28, 0, 0}, 651, 436, 59, 34},
    {14, {39, 41, 0}, {40, 42, 0}, 568, 436, 59, 34},
    {16, {33, 35, 37}, {34, 36, 38}, 734, 436, 59, 34},
    {17, {43, 0, 0}, {44, 0, 0}, 632, 271, 156, 43},
    {28, {61, 35, 37}, {62, 36, 38}, 459, 96, 156, 43},
};

TEST(HomeScreenDescTest, EachButtonShowsItsImagesInItsTableRectangle)
{
    const auto desc = HomeDesc(true);
    for (const ButtonRow& row : kButtons) {
        SCOPED_TRACE("button " + std::to_string(row.index));
        const ButtonDesc& b = desc->buttons[row.index];
        EXPECT_EQ(b.used, 1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(b.normalKeys[s], row.normal[s]) << "sub-state " << s;
            EXPECT_EQ(b.pressedKeys[s], row.pressed[s]) << "sub-state " << s;
            // A focused button has no images of its own: its keys repeat the normal ones.
            EXPECT_EQ(b.focusedKeys[s], row.normal[s]) << "sub-state " << s;
        }
        EXPECT_EQ((std::array{b.x, b.y, b.width, b.height}), (std::array{row.x, row.y, row.w, row.h}));
        // The area that reacts to touch is exactly the area that is drawn.
        EXPECT_EQ((std::array{b.hitX, b.hitY, b.hitWidth, b.hitHeight}), (std::array{row.x, row.y, row.w, row.h}));
        // The order equals the index, and the focus order tested further down follows from that.
        EXPECT_EQ(b.order, row.index);
        EXPECT_EQ(b.toggle, 0);
        EXPECT_EQ(b.overlayOn, 0);
        EXPECT_EQ(b.transparent, 0);
        EXPECT_EQ(b.listAction, 0);
    }
}

TEST(HomeScreenDescTest, IndexesWithoutAButtonStayEmpty)
{
    const auto desc = HomeDesc(true);
    std::set<int> used;
    // The set comes from the same table as the test above, so together the two tests cover every
    // index up to SCREEN_BUTTONS.
    for (const ButtonRow& row : kButtons)
        used.insert(row.index);
    for (int i = 0; i < SCREEN_BUTTONS; ++i) {
        if (!used.count(i)) {
            EXPECT_EQ(desc->buttons[i].used, 0) << "button " << i;
        }
    }
}

TEST(HomeScreenDescTest, WithoutThePhoneLinkThereIsNoSmartButton)
{
    // Each temporary description lives until the end of its statement, so reading a field through
    // it is valid.
    EXPECT_EQ(HomeDesc(false)->buttons[HS_BUTTON_PHONELINK].used, 0);
    EXPECT_EQ(HomeDesc(true)->buttons[HS_BUTTON_PHONELINK].used, 1);
}

// One expected indicator; frames is the number of pictures side by side in its strip, and shown is
// 0 for one that starts hidden.
struct IndicatorRow {
    int index;
    int shown, key, x, y, frames;
};

// Indicators 4 to 7 use the same ten-frame strip, key 49, and differ only in x. The hidden ones,
// 1, 11 and 12, still have their key and place filled in.
const IndicatorRow kIndicators[] = {
    {0, 1, 45, 675, 17, 2},  {1, 0, 46, 625, 23, 5},  {2, 1, 48, 711, 17, 2},   {3, 1, 47, 746, 23, 2},
    {4, 1, 49, 63, 16, 10},  {5, 1, 49, 90, 16, 10},  {6, 1, 49, 129, 16, 10},  {7, 1, 49, 156, 16, 10},
    {8, 1, 50, 117, 16, 1},  {9, 1, 51, 24, 32, 2},   {10, 1, 63, 269, 102, 1}, {11, 0, 64, 0, 330, 1},
    {12, 0, 65, 682, 36, 1},
};

TEST(HomeScreenDescTest, IndicatorsShowTheirStripsAtTheirPlaces)
{
    const auto desc = HomeDesc(true);
    for (const IndicatorRow& row : kIndicators) {
        SCOPED_TRACE("indicator " + std::to_string(row.index));
        const IndicatorDesc& ind = desc->indicators[row.index];
        EXPECT_EQ(ind.shown, row.shown);
        EXPECT_EQ(ind.key, row.key);
        EXPECT_EQ(ind.x, row.x);
        EXPECT_EQ(ind.y, row.y);
        EXPECT_EQ(ind.frameCount, row.frames);
        EXPECT_EQ(ind.transparent, 0);
        // The first four carry magenta as key colour even though transparent is 0 for all. Red and
        // blue are equal in it, so the value reads the same in RGB and in COLORREF order.
        EXPECT_EQ(ind.keyColour, row.index <= 3 ? 0xFF00FFu : 0u);
    }
    // The slots after the last indicator have to stay hidden.
    for (int i = 13; i < SCREEN_INDICATORS; ++i)
        EXPECT_EQ(desc->indicators[i].shown, 0) << "indicator " << i;
}

TEST(HomeScreenDescTest, BackgroundLabelMessagesAndFocusSettings)
{
    const auto desc = HomeDesc(true);
    EXPECT_EQ(desc->background.key, 0);
    EXPECT_EQ(desc->background.explicitPosition, 0);
    EXPECT_EQ(desc->list.enabled, 0);

    const LabelDesc& label = desc->labels[0];
    // The label's place and font are filled in, but it stays hidden until something sets shown.
    EXPECT_EQ(label.shown, 0);
    EXPECT_EQ((std::array{label.x, label.y, label.width, label.height}), (std::array{200, 0, 138, 30}));
    EXPECT_EQ(label.format, 5u);
    EXPECT_EQ(label.colour, 0xFFFFFFu);
    EXPECT_EQ(label.fontHeight, 24);
    EXPECT_EQ(label.bold, 1);

    EXPECT_EQ(desc->pressMessage, 1035u);
    EXPECT_EQ(desc->clickMessage, 1034u);
    EXPECT_EQ(desc->touchDownMessage, 1037u);
    EXPECT_EQ(desc->touchUpMessage, 1036u);
    // The list is disabled, and its two messages stay 0.
    EXPECT_EQ(desc->listItemMessage, 0u);
    EXPECT_EQ(desc->listScrollMessage, 0u);
    EXPECT_EQ(desc->focusTracking, 1);
    for (UINT key : desc->focusKeys)
        EXPECT_EQ(key, 0u);
    EXPECT_EQ(desc->refresh, &Refresh);
    EXPECT_EQ(desc->actionsOnRelease, 1);
}

TEST(HomeScreenDescTest, FocusOrderFollowsTheButtonIndexes)
{
    // Without the phone link button 13 is absent, which leaves 14 of the 15 buttons in the table
    // above.
    const auto desc = HomeDesc(false);
    CFocusTable focus;
    // -1 stands for no focus, and Build must leave it that way.
    int focused = -1;
    focus.Build(*desc, false, focused);
    ASSERT_EQ(focus.Count(), 14);
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 14, 16, 17, 28};
    for (int i = 0; i < focus.Count(); ++i)
        EXPECT_EQ(focus.Entry(i).id, FOCUS_BUTTON_BASE + expected[i]);
    // The first slot after the last entry holds the empty order, which marks the end of the used
    // part.
    EXPECT_EQ(focus.Entry(focus.Count()).order, FOCUS_EMPTY_ORDER);
    EXPECT_EQ(focused, -1);
}

TEST(FocusTableTest, EqualOrdersKeepTheirInsertionOrderAndAFullTableDropsMore)
{
    CFocusTable focus;
    // Insert takes the id, then the order. The orders 5, 3, 5, 0 sort to the ids 13, 11, 10, 12:
    // of the two with order 5, the one inserted first stays in front.
    focus.Insert(10, 5);
    focus.Insert(11, 3);
    focus.Insert(12, 5);
    focus.Insert(13, 0);
    ASSERT_EQ(focus.Count(), 4);
    EXPECT_EQ(focus.Entry(0).id, 13);
    EXPECT_EQ(focus.Entry(1).id, 11);
    EXPECT_EQ(focus.Entry(2).id, 10);
    EXPECT_EQ(focus.Entry(3).id, 12);
    // Order 200 sorts behind the four entries above, so these ids take the slots from 4 on. Id 175
    // lands in slot 4 + 75 = 79, the last one, and id 176 finds no room and is dropped without
    // moving the others.
    for (int i = 0; i < 100; ++i)
        focus.Insert(100 + i, 200);
    EXPECT_EQ(focus.Count(), FOCUS_SLOTS);
    EXPECT_EQ(focus.IndexOf(100 + 75), FOCUS_SLOTS - 1);
    EXPECT_EQ(focus.IndexOf(100 + 76), -1);
}

}  // namespace
