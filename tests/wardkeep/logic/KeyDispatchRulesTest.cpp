// Which hard keys are acted on after how long.
#include "wardkeep/device/KeyDispatchRules.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyDispatch, PaceOfEachKeyAtTheBoundaries)
{
    struct Case {
        WPARAM code;
        DWORD elapsed;
        bool dispatched;
    };
    const Case cases[] = {
        // LCD and mute keys are never held back
        {0x7C, 0, true}, {0x7D, 1, true}, {0x7E, 0, true}, {0x8D, 0, true}, {0x8E, 5, true},
        // the dashboard keys wait 2000 ms
        {0x70, 2000, false}, {0x70, 2001, true}, {0x71, 1999, false}, {0x71, 0xFFFFFFFFu, true},
        // everything else 400 ms, the mute toggle included
        {0x78, 300, false}, {0x78, 400, false}, {0x78, 401, true}, {0x79, 401, true},
        {0x8F, 100, false}, {0x8F, 401, true}, {0x76, 400, false}, {0x77, 1000, true},
        {0x1234, 401, true}, {0x1234, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShouldDispatchHardKey(c.code, c.elapsed), c.dispatched)
            << std::hex << "code 0x" << c.code << std::dec << " after " << c.elapsed << " ms";
    }
}

TEST(KeyDispatch, ElapsedTimeCrossesTheTickWrap)
{
    EXPECT_EQ(TicksSince(1000, 1500), 500u);
    EXPECT_EQ(TicksSince(0xFFFFFF00u, 0x100u), 0x200u);
    EXPECT_EQ(TicksSince(0, 0), 0u);
}

}  // namespace
