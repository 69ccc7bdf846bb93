// Small parts of the kernel on their own: the civil clock, message names, trace quoting and
// the order of due events.
#include "CivilTime.h"
#include "DueEvents.h"
#include "MessageNames.h"
#include "PaceClock.h"
#include "PointerGuard.h"
#include "TraceLog.h"

#include <gtest/gtest.h>

using namespace unitkernel;

// Exercises the kernel's helpers directly, with no unit process running. Each test builds its own
// objects or calls static functions and shares no state with the others, so the tests can run in
// any order. The clock and the event queue are handed their time as arguments, so the expected
// numbers are exact however slowly the test runs.
TEST(CivilTime, ConvertsBothWaysWithTheDayOfTheWeek)
{
    struct Case {
        LocalTime t;
        std::uint16_t dayOfWeek;
    };
    // The third field of LocalTime, the day of the week, is 0 in each input, although 0 means
    // Sunday and none of these dates is one. The conversion must therefore ignore it on the way in
    // and work it out from the date on the way back.
    const Case cases[] = {
        {{1970, 1, 0, 1, 0, 0, 0, 0}, 4},          // a Thursday
        {{2000, 2, 0, 29, 23, 59, 59, 999}, 2},    // leap day, a Tuesday
        {{2024, 12, 0, 31, 12, 30, 0, 5}, 2},
        {{1601, 1, 0, 1, 0, 0, 0, 0}, 1},          // the earliest SYSTEMTIME, a Monday
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CivilTime::valid(c.t));
        LocalTime back = CivilTime::fromMs(CivilTime::toMs(c.t));
        EXPECT_EQ(back.year, c.t.year);
        EXPECT_EQ(back.month, c.t.month);
        EXPECT_EQ(back.day, c.t.day);
        EXPECT_EQ(back.hour, c.t.hour);
        EXPECT_EQ(back.minute, c.t.minute);
        EXPECT_EQ(back.second, c.t.second);
        EXPECT_EQ(back.milliseconds, c.t.milliseconds);
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek) << c.t.year;
    }
    // 2023 is no leap year, and month 13 and hour 24 are each one past the end of their range.
    EXPECT_FALSE(CivilTime::valid({2023, 2, 0, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(CivilTime::valid({2024, 13, 0, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(CivilTime::valid({2024, 1, 0, 1, 24, 0, 0, 0}));
}

TEST(MessageNames, RegisteredNamesIgnoreCaseAndStandardOnesHaveTheirWmName)
{
    MessageNames names;
    std::uint32_t a = names.registerName("Wardkeep_BROADCAST");
    // The first registered name gets the bottom of the range Windows keeps for registered
    // messages, 0xC000 to 0xFFFF.
    EXPECT_EQ(a, 0xC000u);
    EXPECT_EQ(names.registerName("WARDKEEP_broadcast"), a);
    EXPECT_NE(names.registerName("GET_Wardkeep_INFO"), a);
    EXPECT_EQ(names.nameOf(a), "Wardkeep_BROADCAST");  // as first registered
    EXPECT_EQ(names.nameOf(0x0010), "WM_CLOSE");
    EXPECT_EQ(names.nameOf(0x004A), "WM_COPYDATA");
    EXPECT_EQ(names.nameOf(0x0006), "WM_ACTIVATE");
    // A number without a name is written in decimal even where the caller thinks in hex: 0x0400
    // becomes 1024.
    EXPECT_EQ(names.nameOf(1236), "1236");
    EXPECT_EQ(names.nameOf(0x0400), "1024");
}

TEST(TraceLog, QuotesTitlesSoEveryEventStaysOnOneLine)
{
    EXPECT_EQ(TraceLog::quote("HX_HOMEDECK"), "\"HX_HOMEDECK\"");
    // The input is a"b\c; the quote and the backslash each gain a backslash, so the closing quote
    // stays unambiguous.
    EXPECT_EQ(TraceLog::quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // The newline turns into the four characters \x0a, which is what keeps the event on one line.
    EXPECT_EQ(TraceLog::quote("line\nbreak"), "\"line\\x0abreak\"");
    // Bytes outside ASCII are not escaped, so Korean titles stay readable in the trace.
    EXPECT_EQ(TraceLog::quote("홈"), "\"홈\"");
    // Stamps are padded on the left to eight characters; a longer number widens the column rather
    // than losing digits.
    EXPECT_EQ(TraceLog::stamp(42), "      42");
    EXPECT_EQ(TraceLog::stamp(123456789), "123456789");
}

TEST(DueEvents, RunInOrderOfTimeThenOfScheduling)
{
    DueEvents due;
    std::vector<int> order;
    due.schedule(20, [&] { order.push_back(1); });
    due.schedule(10, [&] { order.push_back(2); });
    std::uint64_t cancelled = due.schedule(10, [&] { order.push_back(3); });
    due.schedule(10, [&] { order.push_back(4); });
    due.cancel(cancelled);
    // The event at 20 was scheduled first, but the earliest one left decides.
    EXPECT_EQ(due.nextDue(), 10u);
    // popDue hands out one event per call and an empty result once nothing is due by 15, which
    // ends the loop. 2 and 4 share time 10 and keep their scheduling order, 3 was cancelled, and 1
    // stays queued for 20.
    while (auto fn = due.popDue(15))
        (*fn)();
    EXPECT_EQ(order, (std::vector<int>{2, 4}));
    // The limit is inclusive: the event at 20 is held back at 19 and handed out at 20.
    EXPECT_FALSE(due.popDue(19));
    EXPECT_TRUE(due.popDue(20));
}

TEST(PaceClock, UnitTimeMovesAtTheRateFromTheLastChange)
{
    using unitkernel::ClockPace;
    using unitkernel::PaceClock;
    // Starting an hour after the clock's zero point leaves room for a time before t0.
    const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    const auto at = [&](int ms) { return t0 + std::chrono::milliseconds(ms); };
    PaceClock clock({ClockPace::Mode::Wall, 1}, 5000, t0);
    EXPECT_EQ(clock.unitAt(at(250)), 5250u);
    EXPECT_EQ(clock.unitAt(at(-10)), 5000u);  // never before the base
    // A change of pace needs the unit time reached so far as its new base, or time would jump.
    // From 5250, 100 wall ms at rate 10 add 1000, giving 6250.
    clock.set({ClockPace::Mode::Wall, 10}, 5250, at(250));
    EXPECT_EQ(clock.unitAt(at(350)), 6250u);
    // Waiting goes the other way, dividing by the rate: 1000 unit ms at rate 10 are 100 wall ms.
    EXPECT_EQ(clock.wallMsFor(1000), 100);
    EXPECT_EQ(clock.wallMsFor(1), 1);  // a due event is never waited for as 0 ms
    EXPECT_EQ(clock.wallMsFor(0), 0);
    clock.set({ClockPace::Mode::Wall, 0}, 6250, at(350));  // a rate of 0 means 1
    EXPECT_EQ(clock.unitAt(at(360)), 6260u);
    clock.set({ClockPace::Mode::Hold, 1}, 6260, at(360));
    EXPECT_FALSE(clock.followsWall());
}

// What a marshalled message becomes for its receiver, and what a WM_GETTEXT may bring back.
TEST(PointerGuard, KeepsOwnPointersCutsForeignBuffersAndRefusesBarePointers)
{
    unitkernel::SentMessage text;
    text.message = 0x000D;  // WM_GETTEXT
    text.wParam = ~0ull;
    text.marshalled = true;
    text.senderExe = "A.exe";
    // prepare changes the message in place, so the case of a shared process works on a copy and
    // leaves text for the foreign one.
    unitkernel::SentMessage own = text;
    // The result is empty when the message may go on and holds the reason when it is refused. The
    // second argument says whether the receiver lives in the sender's process.
    EXPECT_FALSE(unitkernel::PointerGuard::prepare(own, true, "A.exe"));
    EXPECT_FALSE(own.marshalled);  // the receiver writes through the sender's pointer
    EXPECT_EQ(own.wParam, ~0ull);
    EXPECT_FALSE(unitkernel::PointerGuard::prepare(text, false, "B.exe"));
    EXPECT_EQ(text.wParam, 1u << 20);  // another process fills a buffer of at most 1 MiB
    EXPECT_TRUE(unitkernel::PointerGuard::returnsText(text));

    // The size in wParam counts the terminating NUL, so 4 leaves room for three of the five
    // characters.
    text.wParam = 4;
    const std::vector<std::uint8_t> longer = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(unitkernel::PointerGuard::returnedText(text, longer), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    // The text ends at the first NUL even if the receiver supplied more bytes.
    const std::vector<std::uint8_t> withNul = {'a', 0, 'c'};
    EXPECT_EQ(unitkernel::PointerGuard::returnedText(text, withNul), (std::vector<std::uint8_t>{'a'}));
    // A size of 0 has no room even for the NUL and must give an empty text, not wrap around when
    // one is subtracted.
    text.wParam = 0;
    EXPECT_TRUE(unitkernel::PointerGuard::returnedText(text, longer).empty());

    unitkernel::SentMessage bare;
    bare.message = 0x000C;  // WM_SETTEXT, not marshalled
    bare.lParam = 0x41414141;
    bare.senderExe = "unit";
    EXPECT_EQ(unitkernel::PointerGuard::prepare(bare, false, "B.exe"), "a pointer of unit is not valid in B.exe");
    EXPECT_FALSE(unitkernel::PointerGuard::prepare(bare, true, "B.exe"));
    // NULL is a legal WM_SETTEXT value, so there is no pointer to refuse.
    bare.lParam = 0;
    EXPECT_FALSE(unitkernel::PointerGuard::prepare(bare, false, "B.exe"));
    bare.system = true;  // the window manager's own data
    bare.message = 0x0046;
    EXPECT_FALSE(unitkernel::PointerGuard::prepare(bare, false, "B.exe"));
}
