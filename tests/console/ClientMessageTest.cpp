/*
 * Checks how a text message from the browser is parsed into a touch on an 800 x 480 screen or a
 * sync number. Accepted messages are compared field by field; refused ones must give no result and
 * an error text that says what was wrong. The parser gets the screen size with each call and keeps
 * no state between them.
 */
#include "ClientMessage.h"

#include <gtest/gtest.h>

using unitconsole::ClientMessage;
using unitconsole::TouchKind;

namespace {

struct Accepted {
    const char* text;
    ClientMessage::Kind kind;
    TouchKind touch;
    int x;
    int y;
};

TEST(ClientMessageTest, ReadsTouchesAndSync)
{
    // Coordinates count from 0, so 799 479 is the last pixel. The third row shows that tabs and
    // repeated spaces separate words too.
    const Accepted cases[] = {
        {"down 0 0", ClientMessage::Kind::Touch, TouchKind::Down, 0, 0},
        {"move 799 479", ClientMessage::Kind::Touch, TouchKind::Move, 799, 479},
        {"  up\t12   34 ", ClientMessage::Kind::Touch, TouchKind::Up, 12, 34},
    };
    for (const Accepted& c : cases) {
        std::string error;
        const auto m = ClientMessage::parse(c.text, 800, 480, error);
        // Stops here on a refusal, since the lines below dereference the result.
        ASSERT_TRUE(m) << c.text << ": " << error;
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_EQ(m->touch, c.touch);
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
    }
    std::string error;
    // This is 2^64 - 1, the largest 64-bit value; passing through a signed number or a double
    // would change it.
    const auto sync = ClientMessage::parse("sync 18446744073709551615", 800, 480, error);
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->kind, ClientMessage::Kind::Sync);
    EXPECT_EQ(sync->sync, 18446744073709551615ull);
}

TEST(ClientMessageTest, RefusesWhatIsNotATouchOnTheScreen)
{
    // The first four have the wrong word or number of words and get the form explained. The next
    // five have the right form but a bad coordinate: one past the edge, negative, with a trailing
    // letter, or too large for 64 bits, which must not wrap round to a valid one.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "expected \"down X Y\""},
        {"tap 1 2", "expected \"down X Y\""},
        {"down 1", "expected \"down X Y\""},
        {"down 1 2 3", "expected \"down X Y\""},
        {"down 800 0", "800 x 480 screen"},
        {"down 0 480", "800 x 480 screen"},
        {"down -1 0", "800 x 480 screen"},
        {"down 1x 2", "800 x 480 screen"},
        {"down 99999999999999999999 2", "800 x 480 screen"},
        {"sync -1", "sync needs a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ClientMessage::parse(c.text, 800, 480, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(ClientMessageTest, ErrorShowsOnlyTheStartOfALongMessage)
{
    std::string error;
    EXPECT_FALSE(ClientMessage::parse(std::string(3000, 'x'), 800, 480, error));
    // The 3000 characters sent must not come back in full.
    EXPECT_LT(error.size(), 200u);
}

}  // namespace
