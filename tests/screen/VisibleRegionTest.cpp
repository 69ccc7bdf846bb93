// Where windows of different programs may draw: the topmost band, siblings, children, the
// desktop, and what becomes exposed when windows are hidden, moved or restacked.
#include "ScreenFixture.h"
#include "clients/ControlMessages.h"

#include <ce/winuser.h>

using namespace screenclient;

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

}  // namespace

using VisibleRegion = ScreenFixture;

TEST_F(VisibleRegion, ATopmostBarStaysIntactOverAFullScreenWindowThatKeepsRedrawing)
{
    // The bar starts first: the full-screen window, activated later, stays below it only
    // because the bar is in the topmost band.
    start("Bar.exe", "BAR 60 0 680 83 0000FF topmost");
    start("Full.exe", "FULL 0 0 800 480 FF0000 redraw=40");
    kernel->advance(1000);
    EXPECT_GE(logOf("Full.exe").size(), 1u);
    EXPECT_TRUE(filled(60, 0, 740, 83, kBlue));
    EXPECT_EQ(pixel(59, 0), kRed);
    EXPECT_EQ(pixel(740, 82), kRed);
    EXPECT_EQ(pixel(400, 83), kRed);
    EXPECT_EQ(pixel(799, 479), kRed);
    // Drawing goes on after the bar is gone: the whole screen becomes the full window's.
    control("BAR", kShow, SW_HIDE);
    control("FULL", kRecolour, kGreen);
    EXPECT_TRUE(filled(0, 0, 800, 480, kGreen));
}

TEST_F(VisibleRegion, HidingTheBarMakesTheWindowBelowRepaintExactlyTheExposedArea)
{
    start("Full.exe", "FULL 0 0 800 480 FF0000 brush=00FF00");
    start("Bar.exe", "BAR 60 0 680 83 0000FF topmost");
    ASSERT_TRUE(filled(60, 0, 740, 83, kBlue));
    clearLog();
    control("BAR", kShow, SW_HIDE);
    // The class brush erased the area first, so the paint is told nothing is left to erase.
    EXPECT_EQ(logOf("Full.exe"), (Rows{"erase FULL", "paint FULL erase=0 60 0 740 83"}));
    EXPECT_TRUE(filled(0, 0, 800, 480, kRed));
    EXPECT_TRUE(logOf("Bar.exe").empty());
}

TEST_F(VisibleRegion, AWindowThatPaintsNothingKeepsShowingWhatWasOnTheScreenBefore)
{
    start("Full.exe", "FULL 0 0 800 480 FF0000");
    start("Ghost.exe", "GHOST 200 100 400 200 000000 nopaint");
    EXPECT_EQ(logOf("Ghost.exe", "paint"), (Rows{"paint GHOST erase=1 0 0 400 200"}));
    EXPECT_TRUE(filled(200, 100, 600, 300, kRed));
    // The window below draws around the ghost, never into it.
    control("FULL", kRecolour, kGreen);
    EXPECT_TRUE(filled(200, 100, 600, 300, kRed));
    EXPECT_EQ(pixel(199, 100), kGreen);
    EXPECT_EQ(pixel(600, 299), kGreen);
    EXPECT_EQ(pixel(300, 300), kGreen);
}

TEST_F(VisibleRegion, ChildrenAreClippedFromTheirParentAndHidingOneExposesItsArea)
{
    start("App.exe", "P 0 0 800 480 FF0000 redraw=40; C 100 100 200 100 00FF00 child=P");
    kernel->advance(500);
    EXPECT_TRUE(filled(100, 100, 300, 200, kGreen));
    EXPECT_EQ(pixel(99, 100), kRed);
    clearLog();
    control("C", kShow, SW_HIDE);
    EXPECT_EQ(logOf("App.exe", "paint"), (Rows{"paint P erase=1 100 100 300 200"}));
    EXPECT_TRUE(filled(100, 100, 300, 200, kRed));
}

TEST_F(VisibleRegion, WhatNoWindowCoversIsBlack)
{
    start("App.exe", "W 0 0 100 100 FFFFFF");
    EXPECT_TRUE(filled(0, 0, 100, 100, kWhite));
    EXPECT_EQ(pixel(100, 0), kBlack);
    control("W", kMove, 300, 200);
    EXPECT_TRUE(filled(0, 0, 100, 100, kBlack));
    EXPECT_TRUE(filled(300, 200, 400, 300, kWhite));
    control("W", kShow, SW_HIDE);
    EXPECT_TRUE(filled(300, 200, 400, 300, kBlack));
}

TEST_F(VisibleRegion, AMovedWindowRepaintsItselfAndUncoversTheWindowBelow)
{
    start("Back.exe", "BACK 0 0 800 480 FF0000");
    start("Front.exe", "FRONT 0 0 200 100 0000FF");
    clearLog();
    control("FRONT", kMove, 100, 50);
    EXPECT_EQ(logOf("Front.exe", "paint"), (Rows{"paint FRONT erase=1 0 0 200 100"}));
    EXPECT_TRUE(filled(100, 50, 300, 150, kBlue));
    // What the front window left is the back window's again: above and to the left.
    EXPECT_TRUE(filled(0, 0, 200, 50, kRed));
    EXPECT_TRUE(filled(0, 0, 100, 100, kRed));
    Rows backPaints = logOf("Back.exe", "paint");
    ASSERT_EQ(backPaints.size(), 1u);
    EXPECT_EQ(backPaints[0], "paint BACK erase=1 0 0 200 100");
}

TEST_F(VisibleRegion, RaisingAWindowRepaintsWhatItHadUnderItsSibling)
{
    start("App.exe", "A 0 0 400 400 FF0000; B 200 200 400 200 0000FF");
    ASSERT_TRUE(filled(200, 200, 600, 400, kBlue));
    clearLog();
    control("A", kRaise);
    EXPECT_EQ(logOf("App.exe", "paint"), (Rows{"paint A erase=1 200 200 400 400"}));
    EXPECT_TRUE(filled(0, 0, 400, 400, kRed));
    EXPECT_TRUE(filled(400, 200, 600, 400, kBlue));
}
