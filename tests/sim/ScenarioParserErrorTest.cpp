// Malformed lines: each gives one error with its line number and what was expected.
#include "scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sim {
namespace {

// Each row pairs a damaged line with a piece of the message it must cause, and expectErrors parses
// the rows one by one, so no row can affect another. The set-up table runs with nothing before it,
// the running and check tables after a `boot` line that ends the set-up. The tests after the
// tables call the parser directly, where the outcome depends on several lines together, on payload
// size or on the file system.
struct BadLine {
    std::string text;
    // Looked up as a substring, so a row may give just the part that matters, such as "no such
    // date" without the date.
    const char* messagePart;
};

// Each case is parsed after `prefix`; its error must be on the last line.
void expectErrors(const std::vector<BadLine>& cases, const std::string& prefix, int line)
{
    for (const auto& c : cases) {
        const auto result = ScenarioParser::parse(prefix + c.text + "\n", "bad.scn");
        // This must be an ASSERT, because front() on an empty vector is undefined. It also refuses
        // a second, follow-on error from the same line, and it ends the whole table at that row.
        // The checks below are EXPECTs, so a wrong message does not stop the remaining rows.
        ASSERT_EQ(result.errors.size(), 1u) << c.text;
        const ScenarioError& error = result.errors.front();
        EXPECT_EQ(error.line, line) << c.text;
        EXPECT_EQ(error.file, "bad.scn");
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << c.text << " -> " << error.message;
    }
}

// Several rows sit just past a limit. A dword takes -2147483648..4294967295, and 0x100000000 is
// 4294967296, one too many. Hex 012 has three digits and so makes no whole number of bytes, while
// a quoted "01" is refused because hex bytes must be bare words.
TEST(ScenarioParserErrors, SetupLines)
{
    // Date and time rows separate shape from value. 9:00 has a one-digit hour and fails as not
    // being HH:MM, whereas 24:00 has the right shape and fails as no such time. 2025-02-29 fails
    // because 2025 is not a leap year, and 1600-01-01 shows that the year has a lower limit too.
    // Path rows cover a missing leading backslash, dot components and the characters '/' and ':'.
    const std::vector<BadLine> cases = {
        {"model", "expected a model name at the end of the line"},
        {R"(model "")", "a model name may not be empty"},
        {"model A B", "unexpected 'B' after the command's arguments"},
        {"registry", "expected a registry key"},
        {"registry K N", "expected dword, sz or delete at the end of the line"},
        {"registry K N word 5", "expected dword, sz or delete, found 'word'"},
        {"registry K N dword", "expected the dword value at the end"},
        {"registry K N dword 0x100000000", "the dword value must be in -2147483648..4294967295"},
        {"registry K N dword seven", "expected the dword value (a number), found 'seven'"},
        {"registry K - x", "expected a second -"},
        {"registry K N sz", "expected the string value"},
        {R"(file "DataStorage\x" absent)", "must be a device path that starts with a backslash"},
        {R"(file "\a\..\b" absent)", "may not hold a '.' or '..' component"},
        {R"(file "\a\." absent)", "'.' or '..' component"},
        {R"(file "C:\x" absent)", "must be a device path that starts with a backslash"},
        {R"(file "\x/y" absent)", "may not hold '/' or ':'"},
        {R"(file "\COM7:" absent)", "may not hold '/' or ':'"},
        {R"(file "\a" hex 0G)", "expected hex bytes (pairs of the digits 0-9 a-f), found '0G'"},
        {R"(file "\a" hex 012)", "an even number of digits"},
        {R"(file "\a" hex "01")", "expected hex bytes"},
        {R"(file "\a" hex)", "expected hex bytes at the end of the line"},
        {R"(file "\a" bytes 01)", "expected hex, text, absent, fifo, folder, readonly or link, found 'bytes'"},
        {R"(file "\a" text "x" y)", "unexpected 'y'"},
        {"card sd sideways", "expected in or out, found 'sideways'"},
        {"card floppy in", "expected sd or usb, found 'floppy'"},
        {"clock 2026-02-30 10:00", "no such date: 2026-02-30"},
        {"clock 2025-02-29 10:00", "no such date"},
        {"clock 2026-13-01 10:00", "no such date"},
        {"clock 1600-01-01 10:00", "no such date"},
        {"clock 2026-01-01 24:00", "no such time of day: 24:00"},
        {"clock 2026-01-01 10:60", "no such time of day"},
        {"clock 2026-01-01 9:00", "expected a time HH:MM or HH:MM:SS, found '9:00'"},
        {"clock 2026-01-01", "expected a time HH:MM or HH:MM:SS at the end"},
        {"clock 10:00", "expected a date YYYY-MM-DD, found '10:00'"},
        {"camera on", "expected the camera detail at the end"},
        {"camera maybe", "expected on DETAIL or off, found 'maybe'"},
        {"bootversion -1", "must be in 0..4294967295"},
        {"boot now", "unexpected 'now'"},
    };
    expectErrors(cases, "", 1);
}

TEST(ScenarioParserErrors, RunningLines)
{
    // Coordinates are zero-based on an 800 x 480 screen, so 800 and 480 are the first values
    // outside. The dash rows probe both sides of 1524..1537. For a message, -5 is a number out of
    // range but 12x is neither number nor name, which gives two different errors. In the last row
    // `tap 1 2 ` fills eight characters, so the open quote is reported at column 9, counted from
    // 1.
    const std::vector<BadLine> cases = {
        {"boot", "the unit was already booted on line 1"},
        {"start", "expected the program at the end"},
        {R"(start "\a.exe" args)", "expected the command line in double quotes, found 'args'"},
        {R"(start "\a.exe" "x" "y")", "unexpected the string \"y\""},
        {"close HX_HOMEDECK", "expected a window (a title in double quotes, or *), found 'HX_HOMEDECK'"},
        {"wait", "expected MS at the end of the line"},
        {"wait -1", "MS must be in 0..4294967295, found -1"},
        {"wait 1s", "expected MS (a number), found '1s'"},
        {"tap 10", "expected Y at the end of the line"},
        {"tap 800 0", "X must be in 0..799, found 800"},
        {"tap 0 480", "Y must be in 0..479"},
        {"down -1 0", "X must be in 0..799"},
        {"tap ten 0", "expected X (a number), found 'ten'"},
        {"hardkey", "expected the key code"},
        {"remote 0x100000000", "must be in -2147483648..4294967295"},
        {"dash 1523 0", "the dashboard message must be in 1524..1537, found 1523"},
        {"dash 1538 0", "must be in 1524..1537"},
        {"dash 1524", "expected WPARAM at the end"},
        {"power", "expected N at the end"},
        {"systempower x", "expected N (a number), found 'x'"},
        {"dimmer 1 2", "unexpected '2'"},
        {"speed -5", "the speed in km/h must be in 0..1000, found -5"},
        {"speed fast", "expected the speed in km/h (a decimal number such as 107.9), found 'fast'"},
        {"speed 50 fix", "unexpected 'fix'"},
        {"card sd", "expected in or out at the end"},
        {"clock 25:00", "no such time of day: 25:00"},
        {"clock 2026-01-01 10:00", "'clock' with a date is a set-up command: it must come before 'boot' (line 1)"},
        {"model X", "'model' is a set-up command: it must come before 'boot' (line 1)"},
        {R"(registry K - -)", "'registry' is a set-up command"},
        {R"(file "\x" absent)", "'file' is a set-up command"},
        {"bootversion 3", "'bootversion' is a set-up command"},
        {"post HX 1 2 3", "expected a window (a title in double quotes, or *), found 'HX'"},
        {R"(post "HX" 1 2)", "expected L at the end of the line"},
        {R"(post "HX" -5 0 0)", "a message number must be in 0..4294967295, found -5"},
        {R"(post "HX" 12x 0 0)", "expected a message (a number or a registered name), found '12x'"},
        {R"(send "HX" "" 0 0)", "expected a message (a number or a registered name), found the string \"\""},
        {R"(notify * WM_CLOSE 0 zero)", "expected L (a number), found 'zero'"},
        {R"(copydata "HX_Wardkeep")", "expected DWDATA at the end"},
        {R"(copydata "HX_Wardkeep" 1 0x01)", "expected hex bytes (pairs of the digits 0-9 a-f), found '0x01'"},
        {"mark here", "unexpected 'here'"},
        {"screenshot", "expected a screenshot name"},
        {R"(screenshot "../x")", "a screenshot name is a plain file name"},
        {R"(screenshot "a/b")", "a screenshot name is a plain file name"},
        {R"(screenshot ".hidden")", "a screenshot name is a plain file name"},
        {"kill", "expected the program at the end"},
        {R"(kill "")", "the program may not be empty"},
        {"kill Wardkeep.exe Homedeck.exe", "unexpected 'Homedeck.exe'"},
        {"reboot now", "unexpected 'now'"},
        {"frobnicate 1 2", "unknown command 'frobnicate'"},
        {R"("boot")", "expected a command, found the string \"boot\""},
        {"tap 1 2 \"unterminated", "unterminated string at column 9"},
    };
    expectErrors(cases, "boot\n", 2);
}

// Optional parts become binding once begun: after a first rectangle number all four are required,
// and after four numbers nothing but a tolerance may follow. The two setreg rows expect the
// wording that registry lines give, here after `boot`, where a registry line itself would be
// refused.
TEST(ScenarioParserErrors, CheckLines)
{
    // The screen rows check sums as well as single values: 700 + 101 = 801 passes the width and
    // 400 + 81 = 481 passes the height, though each number is in range by itself. The tolerance is
    // limited by the area compared: 10 x 10 allows 100, so 101 fails, and without a rectangle the
    // limit is 800 x 480 = 384000. A name that is just ".png" does not count as a .png file.
    const std::vector<BadLine> cases = {
        {"expect", "expected window, no, visible, hidden, foreground, enabled, disabled, result, device, file, "
                   "process, trace, count, order, log, pixel or screen at the end of the line"},
        {"expect nothing", "found 'nothing'"},
        {"expect window", "expected the window title in double quotes at the end"},
        {"expect window *", "expected the window title in double quotes, found '*'"},
        {"expect window HX_HOMEDECK", "expected the window title in double quotes, found 'HX_HOMEDECK'"},
        {R"(expect visible "A" "B")", "unexpected the string \"B\""},
        {"expect no", "expected window, process, trace or log after no at the end"},
        {"expect no thing", "expected window, process, trace or log after no, found 'thing'"},
        {"expect result", "expected the result at the end"},
        {"expect device", "expected a device field at the end"},
        {"expect device volume 3", "unknown device field 'volume' (fields: rearcam remocon lcd"},
        {"expect device lcd", "expected the value at the end"},
        {"expect device lcd 1.5", "expected the value (a number), found '1.5'"},
        {"expect device avinrect 1,2,3", "expected the rectangle as l,t,r,b (four numbers), found \"1,2,3\""},
        {"expect device avinrect 1,2,3,4,5", "expected the rectangle as l,t,r,b"},
        {"expect device avinrect", "expected the rectangle as l,t,r,b"},
        {"expect device fmtfreq abc", "expected the frequency in MHz (a decimal number such as 107.9), found 'abc'"},
        {R"(expect file "\x")", "expected exists, absent, size, hex or text at the end"},
        {R"(expect file "\x" size -1)", "the size must be in 0..9223372036854775807, found -1"},
        {R"(expect file "\x" hex 0)", "an even number of digits"},
        {R"(expect file "x" exists)", "must be a device path that starts with a backslash"},
        {"expect process", "expected the program at the end"},
        {"expect trace", "expected the trace text at the end"},
        {"expect count x \"t\"", "expected the count (a number), found 'x'"},
        {"expect count 2", "expected the trace text at the end"},
        {"expect log", "expected the log text at the end"},
        {"expect order", "expected the first trace text at the end"},
        {"setreg", "expected a registry key"},
        {"setreg K N word 5", "expected dword, sz or delete, found 'word'"},
        {R"(expect order "start Dmb.exe")", "expected the next trace text at the end"},
        {"expect pixel 1 2 FF00F", "expected the colour as RRGGBB (six hex digits), found \"FF00F\""},
        {"expect pixel 800 2 FF00FF", "X must be in 0..799"},
        {"expect pixel 1 2", "expected the colour RRGGBB at the end"},
        {"expect screen", "expected the golden picture (a .png file) at the end"},
        {R"(expect screen "")", "the golden picture (a .png file) may not be empty"},
        {R"(expect screen "home.bmp")", "the golden picture must be a .png file, found \"home.bmp\""},
        {R"(expect screen ".png")", "must be a .png file"},
        {R"(expect screen "a.png" 700 0 101 10)", "the rectangle 700 0 101 10 (X Y W H) reaches beyond the 800 x 480 screen"},
        {R"(expect screen "a.png" 0 400 10 81)", "reaches beyond the 800 x 480 screen"},
        {R"(expect screen "a.png" 800 0 1 1)", "X must be in 0..799"},
        {R"(expect screen "a.png" 0 0 0 10)", "W must be in 1..800"},
        {R"(expect screen "a.png" 10 20 30)", "expected H at the end"},
        {R"(expect screen "a.png" 0 0 10 10 tolerance 101)", "must be in 0..100, found 101"},
        {R"(expect screen "a.png" tolerance -1)", "must be in 0..384000"},
        {R"(expect screen "a.png" tolerance)", "expected the number of pixels allowed to differ"},
        {R"(expect screen "a.png" 0 0 10 10 5)", "unexpected '5' after the command's arguments"},
        {R"(expect screen "a.png" tolerance 3 4)", "unexpected '4'"},
    };
    expectErrors(cases, "boot\n", 2);
}

// Set-up ends with the first command that makes the unit run, not only with `boot`.
TEST(ScenarioParserErrors, SetupAfterTheUnitRuns)
{
    const auto result =
        ScenarioParser::parse("card sd out\nstart \"\\ResidentFlash\\Wardkeep.exe\"\nmodel X\nboot\n", "late.scn");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 3);
    // Compared in full because this wording differs from the one used after `boot`: it names the
    // command that started the unit and its line.
    EXPECT_EQ(result.errors[0].message,
              "'model' is a set-up command: it must come before the unit runs ('start' on line 2 started it)");
}

// A reboot restarts a unit that runs; before anything runs there is nothing to restart, and
// the set-up lines that follow it would come too late.
TEST(ScenarioParserErrors, RebootNeedsARunningUnit)
{
    const auto early = ScenarioParser::parse("model X\nreboot\nboot\n", "early.scn");
    ASSERT_EQ(early.errors.size(), 1u);
    EXPECT_EQ(early.errors[0].format(), "early.scn:2: 'reboot' restarts a unit that runs: 'boot' it first");

    // A reboot does not reopen the set-up, so the `file` line after it is still refused.
    const auto late = ScenarioParser::parse("boot\nreboot\nfile \"\\x\" absent\nreboot\n", "late.scn");
    ASSERT_EQ(late.errors.size(), 1u);
    EXPECT_EQ(late.errors[0].line, 3);
    EXPECT_EQ(late.scenario.commands.size(), 3u);
}

// Every damaged line is reported, not only the first; good lines around them still parse.
TEST(ScenarioParserErrors, AllErrorsWithTheirLines)
{
    const std::string text =
        "# comment\n"
        "model\n"
        "boot\n"
        "tap 1\n"
        "wait 100\n"
        "\n"
        "expect window *\n";
    const auto result = ScenarioParser::parse(text, "many.scn");
    // Must stop here on a mismatch, since the lines below index the vector.
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors[0].line, 2);
    EXPECT_EQ(result.errors[1].line, 4);
    EXPECT_EQ(result.errors[2].line, 7);
    EXPECT_EQ(result.errors[1].format(), "many.scn:4: expected Y at the end of the line");
    // Just `boot` and `wait 100` remain: a damaged line adds an error and no command.
    EXPECT_EQ(result.scenario.commands.size(), 2u);
}

// A WM_COPYDATA payload carries at most 1 MiB: one byte more is refused on its own line,
// before anything runs.
TEST(ScenarioParserErrors, ACopyDataPayloadAboveOneMebibyte)
{
    // 1 shifted left by 20 is 1048576, the largest size still accepted.
    const std::size_t limit = 1u << 20;
    // Two hex digits make one byte, so the line needs 2 * bytes digits; each pair "aa" becomes the
    // byte 0xAA.
    const auto line = [](std::size_t bytes) { return "copydata \"HX_Wardkeep\" 7 " + std::string(2 * bytes, 'a') + "\n"; };
    const auto atLimit = ScenarioParser::parse("boot\n" + line(limit), "big.scn");
    // Guards back() below, which needs at least one command.
    ASSERT_TRUE(atLimit.ok());
    // std::get throws if the last record is of another kind, so this checks the command type too.
    // The size shows that the payload was taken whole.
    EXPECT_EQ(std::get<cmd::CopyData>(atLimit.scenario.commands.back()).bytes.size(), limit);

    const auto over = ScenarioParser::parse("boot\nwait 10\n" + line(limit + 1) + "wait 10\n", "big.scn");
    ASSERT_EQ(over.errors.size(), 1u);
    EXPECT_EQ(over.errors[0].format(), "big.scn:3: a WM_COPYDATA payload is at most 1048576 bytes (1 MiB), found 1048577");
}

TEST(ScenarioParserErrors, UnreadableFiles)
{
    // A file that cannot be read gives a result with one error, not an exception.
    const auto missing = ScenarioParser::parseFile("/nonexistent/scenario.scn");
    ASSERT_EQ(missing.errors.size(), 1u);
    // Zero means that the error belongs to no line, and format() then leaves the number out: the
    // path is followed directly by the message.
    EXPECT_EQ(missing.errors[0].line, 0);
    EXPECT_EQ(missing.errors[0].format(),
              "/nonexistent/scenario.scn: cannot read the scenario: No such file or directory");

    // A folder exists, so it needs a message of its own. Just a part is searched for, because the
    // temporary folder's path differs between machines.
    const auto folder = ScenarioParser::parseFile(std::filesystem::temp_directory_path());
    ASSERT_EQ(folder.errors.size(), 1u);
    EXPECT_NE(folder.errors[0].message.find("it is a folder"), std::string::npos);

    // The process id keeps test runs at the same time from using one another's file.
    const auto path = std::filesystem::temp_directory_path() / ("scenario_" + std::to_string(::getpid()) + ".scn");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before parseFile reads it.
    std::ofstream(path) << "boot\nwait 10\n";
    const auto good = ScenarioParser::parseFile(path);
    // The checks below use the result alone, so the file can be removed first and does not stay
    // behind when one of them fails.
    std::filesystem::remove(path);
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.scenario.commands.size(), 2u);
    EXPECT_EQ(good.scenario.file, path.string());
}

}  // namespace
}  // namespace sim
