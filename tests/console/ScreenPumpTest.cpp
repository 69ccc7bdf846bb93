/*
 * Drives the screen pump directly, with no server in between, and decodes what it encodes to
 * compare pixels with the backend's. The first look yields the whole screen as frame 1; later
 * polls yield a frame only when pixels differ from the look before. Two backends override
 * copyScreen to feed the pump a new serial without a change and a frame of inconsistent size.
 */
#include "FakeBackend.h"
#include "FrameDecoder.h"
#include "ScreenPump.h"

#include <gtest/gtest.h>

using consoletest::FakeBackend;
using unitconsole::ScreenPump;

namespace {

class ScreenPumpTest : public ::testing::Test {
protected:
    // Declared before the pump, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    FakeBackend backend;
    ScreenPump pump{backend};
};

TEST_F(ScreenPumpTest, KeyFrameBeforeAnyPollShowsTheScreen)
{
    const unitconsole::EncodedFrame key = pump.keyFrame();
    ASSERT_TRUE(key.bytes);
    EXPECT_TRUE(key.key);
    EXPECT_EQ(key.number, 1u);
    const consoletest::DecodedFrame frame = consoletest::decodeFrame(*key.bytes);
    ASSERT_TRUE(frame.ok);
    ASSERT_EQ(frame.rects.size(), 1u);
    ASSERT_EQ(frame.rects[0].pixels.size(), 800u * 480u);
    // Pixels lie row by row, so x 450, y 300 is index 300 * 800 + 450 = 240450.
    EXPECT_EQ(frame.rects[0].pixels[300 * 800 + 450], backend.pixel(450, 300));
    EXPECT_EQ(pump.size(), std::make_pair(800, 480));
}

TEST_F(ScreenPumpTest, StillScreenGivesNoFrame)
{
    ASSERT_TRUE(pump.poll());  // the first look: the whole screen
    EXPECT_FALSE(pump.poll());
    EXPECT_FALSE(pump.poll());
}

TEST_F(ScreenPumpTest, ChangeGivesADeltaOfTheChangedCornerOnly)
{
    // Takes frame 1, the whole screen; without it the poll after the change would have no earlier
    // picture to compare with.
    ASSERT_TRUE(pump.poll());
    backend.change();
    const auto delta = pump.poll();
    ASSERT_TRUE(delta);
    EXPECT_FALSE(delta->key);
    EXPECT_EQ(delta->number, 2u);
    const consoletest::DecodedFrame frame = consoletest::decodeFrame(*delta->bytes);
    ASSERT_TRUE(frame.ok);
    ASSERT_EQ(frame.rects.size(), 1u);
    EXPECT_EQ(frame.rects[0].x, 0);
    EXPECT_EQ(frame.rects[0].y, 0);
    EXPECT_EQ(frame.rects[0].width, 100);
    EXPECT_EQ(frame.rects[0].height, 40);
    EXPECT_EQ(frame.rects[0].pixels[0], backend.pixel(0, 0));
}

// A backend whose serial moves without a visible change (a repaint of the same pixels).
class RepaintBackend : public FakeBackend {
public:
    bool copyScreen(std::uint64_t, unitconsole::ScreenFrame& frame) override
    {
        // The caller's serial is ignored and 0 passed on, and the answer is true each time, so
        // only a comparison of pixels can show that nothing changed.
        FakeBackend::copyScreen(0, frame);
        frame.serial = ++m_serial;
        frame.pixels[5] |= 0xFF000000u;  // the unused byte carries anything
        return true;
    }

private:
    std::uint64_t m_serial = 100;
};

TEST(ScreenPumpRepaintTest, SamePixelsUnderANewSerialGiveNoFrame)
{
    RepaintBackend backend;
    ScreenPump pump(backend);
    ASSERT_TRUE(pump.poll());
    EXPECT_FALSE(pump.poll());
}

// A backend that answers with a frame that does not add up.
class BrokenBackend : public FakeBackend {
public:
    bool copyScreen(std::uint64_t, unitconsole::ScreenFrame& frame) override
    {
        frame.width = 800;
        frame.height = 480;
        frame.serial = 7;
        // 800 x 480 calls for 384000 pixels and only 10 are there, so trusting the stated size
        // would read past the end of the vector.
        frame.pixels.assign(10, 0);
        return true;
    }
};

TEST(ScreenPumpBrokenTest, FrameOfTheWrongSizeIsNotSent)
{
    BrokenBackend backend;
    ScreenPump pump(backend);
    EXPECT_FALSE(pump.poll());
    // keyFrame() still returns a frame object here, but with null bytes, so a caller has to test
    // bytes before using it.
    EXPECT_FALSE(pump.keyFrame().bytes);
}

}  // namespace
