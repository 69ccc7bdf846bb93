// Good lines of every command form and the record each one gives.
#include "scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim {
namespace {

using cmd::ExpectFile;
using cmd::ExpectTrace;
using cmd::ExpectWindow;
using cmd::File;
using cmd::Registry;

// Each row pairs a line with the complete record it must give, and expectAll passes the rows
// through parseLast, which parses one line after a prefix and returns the last record. The prefix
// chooses the section: empty for set-up forms, "boot\n" for running commands and checks. The two
// tests at the end parse whole texts instead, to cover the change of section, line numbering and
// the handling of line ends and a byte order mark.
struct GoodLine {
    std::string text;
    ScenarioCommand expected;
};

// Parses `prefix` + `line` and returns the record of the last line.
ScenarioCommand parseLast(const std::string& prefix, const std::string& line, int& lineNumber)
{
    const auto result = ScenarioParser::parse(prefix + line + "\n", "good.scn");
    EXPECT_TRUE(result.ok()) << line << " -> " << (result.ok() ? "" : result.errors.front().format());
    if (result.scenario.commands.empty()) {
        ADD_FAILURE() << "no command from: " << line;
        // A filler to satisfy the return type. lineNumber keeps the caller's 0, so the line check
        // fails as well.
        return cmd::Mark{};
    }
    lineNumber = commandLine(result.scenario.commands.back());
    return result.scenario.commands.back();
}

// `expectedLine` has to match the prefix: 1 when it is empty, 2 after "boot\n".
void expectAll(const std::vector<GoodLine>& cases, const std::string& prefix, int expectedLine)
{
    for (const auto& c : cases) {
        int line = 0;
        const ScenarioCommand parsed = parseLast(prefix, c.text, line);
        EXPECT_EQ(line, expectedLine) << c.text;
        // Variants are equal when they hold the same alternative with equal contents. The message
        // prints the two indexes: different ones mean the wrong kind of command, equal ones mean
        // that a field differs.
        EXPECT_TRUE(parsed == c.expected) << c.text << " (record kind " << parsed.index() << ", expected kind "
                                          << c.expected.index() << ")";
    }
}

// Quotes separate a name from a keyword. In `registry K "delete" delete` the quoted word is the
// value's name and the bare one the action, while a bare `delete` right after the key removes the
// key itself. An empty value name in quotes is allowed and kept. A dword of -1 is stored as its
// 32-bit pattern, the same 0xFFFFFFFF that the hex form gives.
TEST(ScenarioParser, SetupCommands)
{
    const std::vector<GoodLine> cases = {
        {"model WE900QL", cmd::Model{1, "WE900QL"}},
        {R"(model "ZA3300T")", cmd::Model{1, "ZA3300T"}},
        {R"(registry "\Platform\OS" ModelName sz "ZA1100")",
         Registry{1, R"(\Platform\OS)", "ModelName", Registry::Action::SetString, 0, "ZA1100"}},
        {R"(registry Drivers\BuiltIn\GPS Index dword 7)",
         Registry{1, R"(Drivers\BuiltIn\GPS)", "Index", Registry::Action::SetDword, 7, ""}},
        {R"(registry "Drivers\BuiltIn\GPS" "DbgMsgEnable" dword 0xFFFFFFFF)",
         Registry{1, R"(Drivers\BuiltIn\GPS)", "DbgMsgEnable", Registry::Action::SetDword, 0xFFFFFFFFu, ""}},
        {"registry K V dword -1", Registry{1, "K", "V", Registry::Action::SetDword, 0xFFFFFFFFu, ""}},
        {R"(registry "\SOFTWARE\XLK" - -)", Registry{1, R"(\SOFTWARE\XLK)", "", Registry::Action::CreateKey, 0, ""}},
        {R"(registry "SOFTWARE\XLK\State" EnableRendering delete)",
         Registry{1, R"(SOFTWARE\XLK\State)", "EnableRendering", Registry::Action::DeleteValue, 0, ""}},
        {R"(registry "\SOFTWARE\XLK" delete)", Registry{1, R"(\SOFTWARE\XLK)", "", Registry::Action::DeleteKey, 0, ""}},
        {R"(registry K "delete" delete)", Registry{1, "K", "delete", Registry::Action::DeleteValue, 0, ""}},
        {R"(registry K "" sz "default value")", Registry{1, "K", "", Registry::Action::SetString, 0, "default value"}},
        {R"(file "\DataStorage\SConfig.cfg" hex 01 02 ab CD)",
         File{1, R"(\DataStorage\SConfig.cfg)", File::Content::Bytes, std::string("\x01\x02\xAB\xCD")}},
        {R"(file \DataStorage\x.bin hex 0102ABcd)",
         File{1, R"(\DataStorage\x.bin)", File::Content::Bytes, std::string("\x01\x02\xAB\xCD")}},
        {R"(file "\DataStorage\x.bin" hex 0 1 0 2 00)",
         File{1, R"(\DataStorage\x.bin)", File::Content::Bytes, std::string("\x01\x02\x00", 3)}},
        {R"(file "\SDMMC DISK\TRIP\trip.cfg" text "a \"b\" c\\d \x")",
         File{1, R"(\SDMMC DISK\TRIP\trip.cfg)", File::Content::Bytes, R"(a "b" c\d \x)"}},
        {R"(file "\DataStorage\empty" text "")", File{1, R"(\DataStorage\empty)", File::Content::Bytes, ""}},
        {R"(file \DataStorage\Homedeck.cfg absent)", File{1, R"(\DataStorage\Homedeck.cfg)", File::Content::Absent, ""}},
        {R"(file "\DataStorage\SConfig.cfg" fifo)", File{1, R"(\DataStorage\SConfig.cfg)", File::Content::Fifo, ""}},
        {R"(file "\DataStorage\x" folder)", File{1, R"(\DataStorage\x)", File::Content::Folder, ""}},
        {R"(file "\DataStorage" folder absent)", File{1, R"(\DataStorage)", File::Content::FolderAbsent, ""}},
        {R"(file "\SConfig.cfg" readonly)", File{1, R"(\SConfig.cfg)", File::Content::ReadOnly, ""}},
        {R"(file "\DataStorage" link "../../outside")", File{1, R"(\DataStorage)", File::Content::Link, "../../outside"}},
        {"card sd out", cmd::SetupCard{1, CardSlot::Sd, false}},
        {"card USB in", cmd::SetupCard{1, CardSlot::Usb, true}},
        {"clock 2026-02-28 23:59:30", cmd::SetupClock{1, {2026, 2, 28, 23, 59, 30}}},
        {"clock 2024-02-29 00:00", cmd::SetupClock{1, {2024, 2, 29, 0, 0, 0}}},
        {"camera on 3", cmd::SetupCamera{1, true, 3}},
        {"camera off", cmd::SetupCamera{1, false, 0}},
        {"bootversion 2", cmd::BootVersion{1, 2}},
        {"BOOT # keywords are read without regard to case", cmd::Boot{1}},
    };
    expectAll(cases, "", 1);
}

// Missing and empty are different results: `start` without a command line gives nullopt, with ""
// an empty string. In the same way a bare * sets the flag for any window and leaves the title
// empty, whereas a quoted "*" is an ordinary title of one character.
TEST(ScenarioParser, RunningCommands)
{
    const std::vector<GoodLine> cases = {
        {R"(start "\ResidentFlash\Apps\Dmb.exe")", cmd::Start{2, R"(\ResidentFlash\Apps\Dmb.exe)", std::nullopt}},
        {R"(start \ResidentFlash\Apps\MsgPopup.exe "MOVIE")", cmd::Start{2, R"(\ResidentFlash\Apps\MsgPopup.exe)", "MOVIE"}},
        {R"(start "\SDMMC DISK\Navi\NaviC.exe" "")", cmd::Start{2, R"(\SDMMC DISK\Navi\NaviC.exe)", ""}},
        {R"(close "DMB_MAIN")", cmd::Close{2, {false, "DMB_MAIN"}}},
        {"close *", cmd::Close{2, {true, ""}}},
        {R"(close "*")", cmd::Close{2, {false, "*"}}},
        {"wait 0", cmd::Wait{2, 0}},
        {"wait 0x1000", cmd::Wait{2, 4096}},
        {"tap 0 0", cmd::Tap{2, 0, 0}},
        {"tap 799 479", cmd::Tap{2, 799, 479}},
        {"down 459 355", cmd::TouchDown{2, 459, 355}},
        {"move 500 355", cmd::TouchMove{2, 500, 355}},
        {"up 615 355", cmd::TouchUp{2, 615, 355}},
        {"hardkey 0x10", cmd::HardKey{2, 16}},
        {"remote 114", cmd::Remote{2, 114}},
        {"dash 1524 3", cmd::Dash{2, 1524, 3}},
        {"dash 1537 -1", cmd::Dash{2, 1537, -1}},
        {"power 1", cmd::Power{2, 1}},
        {"systempower 0", cmd::SystemPower{2, 0}},
        {"camera on 0x10", cmd::Camera{2, true, 16}},
        {"camera off", cmd::Camera{2, false, 0}},
        {"dimmer 1", cmd::Dimmer{2, 1}},
        {"speed 60", cmd::Speed{2, 60.0, true}},
        {"speed 42.5 nofix", cmd::Speed{2, 42.5, false}},
        {"card sd out", cmd::Card{2, CardSlot::Sd, false}},
        {"card usb in", cmd::Card{2, CardSlot::Usb, true}},
        {"clock 12:30", cmd::Clock{2, 12, 30, 0}},
        {"clock 23:59:59", cmd::Clock{2, 23, 59, 59}},
        {R"(post "HX_Wardkeep" GET_Wardkeep_INFO 10 0)",
         cmd::Post{2, {false, "HX_Wardkeep"}, {std::nullopt, "GET_Wardkeep_INFO"}, 10, 0}},
        {"post * 1140 1 -1", cmd::Post{2, {true, ""}, {1140u, ""}, 1, -1}},
        {R"(notify "HX_HOMEDECK" 0xFC5 2 0xFFFFFFFF)",
         cmd::Notify{2, {false, "HX_HOMEDECK"}, {0xFC5u, ""}, 2, 0xFFFFFFFFLL}},
        {R"(send "HX_Wardkeep" "GET_Wardkeep_INFO" 4 0)",
         cmd::Send{2, {false, "HX_Wardkeep"}, {std::nullopt, "GET_Wardkeep_INFO"}, 4, 0}},
        {R"(send "HX_Wardkeep" WM_CLOSE 0 0)", cmd::Send{2, {false, "HX_Wardkeep"}, {std::nullopt, "WM_CLOSE"}, 0, 0}},
        {R"(copydata "HX_Wardkeep" 0x10 01 02 ff)", cmd::CopyData{2, {false, "HX_Wardkeep"}, 16, std::string("\x01\x02\xFF")}},
        {R"(copydata "HX_Wardkeep" 5)", cmd::CopyData{2, {false, "HX_Wardkeep"}, 5, ""}},
        {"mark", cmd::Mark{2}},
        {"screenshot home", cmd::Screenshot{2, "home"}},
        {R"(screenshot "home screen 2.png")", cmd::Screenshot{2, "home screen 2.png"}},
        {"kill Wardkeep.exe", cmd::Kill{2, "Wardkeep.exe"}},
        {R"(KILL "\ResidentFlash\Wardkeep.exe")", cmd::Kill{2, R"(\ResidentFlash\Wardkeep.exe)"}},
        {"reboot", cmd::Reboot{2}},
        {R"(setreg "Platform\OS" "ModelName" sz "ZA3300T")",
         cmd::SetRegistry{2, cmd::Registry{2, R"(Platform\OS)", "ModelName", cmd::Registry::Action::SetString, 0, "ZA3300T"}}},
        {R"(setreg "SOFTWARE\XLK" delete)",
         cmd::SetRegistry{2, cmd::Registry{2, R"(SOFTWARE\XLK)", "", cmd::Registry::Action::DeleteKey, 0, ""}}},
        {R"(setreg K N dword -1)", cmd::SetRegistry{2, cmd::Registry{2, "K", "N", cmd::Registry::Action::SetDword, 0xFFFFFFFFu, ""}}},
    };
    // `boot` on line 1 ends the set-up, so card, clock and camera take their running form.
    expectAll(cases, "boot\n", 2);
}

// Device values are kept as double, whole numbers included, and the rectangle has its own four
// numbers, with the plain value left at 0. Blanks after its commas are allowed and each part may
// be hex: 0x40 gives 64. Multiplying 0x66666666 by 1.0 just turns the int literal into a double,
// which holds it exactly.
TEST(ScenarioParser, Checks)
{
    using State = ExpectWindow::State;
    // An order check puts its first text in the main field and the rest in a list, where empty
    // texts are kept. A screen check without a rectangle sets its flag to true and leaves the four
    // numbers 0; with one, even the full 0 0 800 480, the flag is false. The tolerance defaults to
    // 0 and may reach the whole area: 1 for a 1 x 1 rectangle, 384000 for the full screen. Colours
    // may be written with or without 0x.
    const std::vector<GoodLine> cases = {
        {R"(expect window "HX_HOMEDECK")", ExpectWindow{2, State::Exists, "HX_HOMEDECK"}},
        {R"(expect no window "DMB_MAIN")", ExpectWindow{2, State::Absent, "DMB_MAIN"}},
        {R"(expect visible "HX_Wardkeep")", ExpectWindow{2, State::Visible, "HX_Wardkeep"}},
        {R"(expect hidden "HX_Wardkeep")", ExpectWindow{2, State::Hidden, "HX_Wardkeep"}},
        {R"(expect foreground "NAVI_MAIN")", ExpectWindow{2, State::Foreground, "NAVI_MAIN"}},
        {R"(expect enabled "BrowserWnd")", ExpectWindow{2, State::Enabled, "BrowserWnd"}},
        {R"(expect disabled "BrowserWnd")", ExpectWindow{2, State::Disabled, "BrowserWnd"}},
        {"expect result 0x10001", cmd::ExpectResult{2, 0x10001}},
        {"expect result -1", cmd::ExpectResult{2, -1}},
        {"expect device rearcam 0", cmd::ExpectDevice{2, DeviceField::RearCam, 0.0, {}}},
        {"expect device remocon 1", cmd::ExpectDevice{2, DeviceField::Remocon, 1.0, {}}},
        {"expect device lcd 1", cmd::ExpectDevice{2, DeviceField::Lcd, 1.0, {}}},
        {"expect device brightness 7", cmd::ExpectDevice{2, DeviceField::Brightness, 7.0, {}}},
        {"expect device audiosource 2", cmd::ExpectDevice{2, DeviceField::AudioSource, 2.0, {}}},
        {"expect device avin 0", cmd::ExpectDevice{2, DeviceField::AvIn, 0.0, {}}},
        {"expect device avinrect 0,0,800,480", cmd::ExpectDevice{2, DeviceField::AvInRect, 0.0, {0, 0, 800, 480}}},
        {"expect device avinrect 10, 20, -30, 0x40", cmd::ExpectDevice{2, DeviceField::AvInRect, 0.0, {10, 20, -30, 64}}},
        {"expect device avinvolume 5", cmd::ExpectDevice{2, DeviceField::AvInVolume, 5.0, {}}},
        {"expect device fmtpower 1", cmd::ExpectDevice{2, DeviceField::FmtPower, 1.0, {}}},
        {"expect device fmtfreq 107.9", cmd::ExpectDevice{2, DeviceField::FmtFreq, 107.9, {}}},
        {"expect device FmtFreq 88", cmd::ExpectDevice{2, DeviceField::FmtFreq, 88.0, {}}},
        {"expect device wavevolume 0x66666666", cmd::ExpectDevice{2, DeviceField::WaveVolume, 0x66666666 * 1.0, {}}},
        {"expect device SD 1", cmd::ExpectDevice{2, DeviceField::Sd, 1.0, {}}},
        {"expect device speedkmh 60.5", cmd::ExpectDevice{2, DeviceField::SpeedKmh, 60.5, {}}},
        {"expect device dimmer 255", cmd::ExpectDevice{2, DeviceField::Dimmer, 255.0, {}}},
        {"expect device bootingdone 1", cmd::ExpectDevice{2, DeviceField::BootingDone, 1.0, {}}},
        {"expect device resets 0", cmd::ExpectDevice{2, DeviceField::Resets, 0.0, {}}},
        {"expect device calibrations 2", cmd::ExpectDevice{2, DeviceField::Calibrations, 2.0, {}}},
        {R"(expect file "\BootVer_3" exists)", ExpectFile{2, R"(\BootVer_3)", ExpectFile::Kind::Exists, 0, ""}},
        {R"(expect file "\SDMMC DISK\TRIP\TripInfo.cfg" absent)",
         ExpectFile{2, R"(\SDMMC DISK\TRIP\TripInfo.cfg)", ExpectFile::Kind::Absent, 0, ""}},
        {R"(expect file "\DataStorage\SConfig.cfg" size 96)",
         ExpectFile{2, R"(\DataStorage\SConfig.cfg)", ExpectFile::Kind::Size, 96, ""}},
        {R"(expect file "\x" hex DE AD be ef)", ExpectFile{2, R"(\x)", ExpectFile::Kind::Bytes, 0, "\xDE\xAD\xBE\xEF"}},
        {R"(expect file "\x" text "line")", ExpectFile{2, R"(\x)", ExpectFile::Kind::Bytes, 0, "line"}},
        {"expect process Dmb.exe", cmd::ExpectProcess{2, "Dmb.exe", true}},
        {R"(expect no process "\ResidentFlash\Apps\Dmb.exe")", cmd::ExpectProcess{2, R"(\ResidentFlash\Apps\Dmb.exe)", false}},
        {R"(expect trace "post unit")", ExpectTrace{2, ExpectTrace::Kind::Some, 0, "post unit"}},
        {R"(expect no trace "crash")", ExpectTrace{2, ExpectTrace::Kind::None, 0, "crash"}},
        {R"(expect count 2 "WM_CLOSE")", ExpectTrace{2, ExpectTrace::Kind::Count, 2, "WM_CLOSE"}},
        {R"(expect order "a" "b")", ExpectTrace{2, ExpectTrace::Kind::Order, 0, "a", {"b"}}},
        {R"(expect order "WM_CLOSE" "" "start")", ExpectTrace{2, ExpectTrace::Kind::Order, 0, "WM_CLOSE", {"", "start"}}},
        {R"(expect log "Image not found: \\ResidentFlash")", cmd::ExpectLog{2, true, R"(Image not found: \ResidentFlash)"}},
        {R"(expect no log "[QRM]")", cmd::ExpectLog{2, false, "[QRM]"}},
        {"expect pixel 0 0 FF00ff", cmd::ExpectPixel{2, 0, 0, 0xFF00FF}},
        {"expect pixel 799 479 0x5C5247", cmd::ExpectPixel{2, 799, 479, 0x5C5247}},
        {R"(expect screen "home.png")", cmd::ExpectScreen{2, "home.png", true, 0, 0, 0, 0, 0}},
        {R"(expect screen "/tmp/x/Home.PNG" tolerance 12)", cmd::ExpectScreen{2, "/tmp/x/Home.PNG", true, 0, 0, 0, 0, 12}},
        {R"(expect screen "bar.png" 280 200 240 80)", cmd::ExpectScreen{2, "bar.png", false, 280, 200, 240, 80, 0}},
        {R"(expect screen "g/bar.png" 0 0 800 480 tolerance 384000)",
         cmd::ExpectScreen{2, "g/bar.png", false, 0, 0, 800, 480, 384000}},
        {R"(expect screen "c.png" 799 479 1 1 TOLERANCE 1)", cmd::ExpectScreen{2, "c.png", false, 799, 479, 1, 1, 1}},
    };
    expectAll(cases, "boot\n", 2);
}

// Checks and marks do not end the set-up section; a running command does.
TEST(ScenarioParser, SectionsAndLineNumbers)
{
    const std::string text =
        "# a scenario\n"
        "\n"
        "model ZA3300T\r\n"
        R"(expect file "\DataStorage\SConfig.cfg" absent)"
        "\n"
        "mark\n"
        "card sd out   # still set-up\n"
        "boot\n"
        "card sd in\n"
        "wait 3000\n";
    const auto result = ScenarioParser::parse(text, "sections.scn");
    // The streamed text is evaluated only when the assertion fails, so front() is not called on
    // the empty error list of a good parse.
    ASSERT_TRUE(result.ok()) << result.errors.front().format();
    const auto& commands = result.scenario.commands;
    // Nine lines less the comment and the blank one leave seven records. The check must stop the
    // test on a mismatch, as fixed indexes follow.
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_TRUE(std::holds_alternative<cmd::Model>(commands[0]));
    EXPECT_TRUE(std::holds_alternative<cmd::ExpectFile>(commands[1]));
    EXPECT_TRUE(std::holds_alternative<cmd::SetupCard>(commands[3]));
    EXPECT_TRUE(std::holds_alternative<cmd::Boot>(commands[4]));
    EXPECT_TRUE(std::holds_alternative<cmd::Card>(commands[5]));
    const std::vector<int> lines = {3, 4, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commandLine(commands[i]), lines[i]);
    }
    // sourceLine counts from 1 and returns the line without its CR, which would otherwise end up
    // in the model name or in printed messages.
    EXPECT_EQ(result.scenario.sourceLine(3), "model ZA3300T");
    // A number past the end gives an empty string, so callers need no range check for it.
    EXPECT_EQ(result.scenario.sourceLine(99), "");
    EXPECT_TRUE(isSetupCommand(commands[0]));
    EXPECT_TRUE(isCheckCommand(commands[1]));
    // Same keyword as the set-up `card`, but the running record does not count as set-up.
    EXPECT_FALSE(isSetupCommand(commands[5]));
}

TEST(ScenarioParser, ByteOrderMarkAndMissingFinalNewline)
{
    // The three bytes are the UTF-8 byte order mark; left in place they would be part of the first
    // word, which would then not read as `model`. The escape \xBF ends before the m because m is
    // not a hex digit. `boot` has no newline after it, so the last line must be taken at the end
    // of the text too.
    const auto result = ScenarioParser::parse("\xEF\xBB\xBFmodel X\nboot", "bom.scn");
    ASSERT_TRUE(result.ok()) << result.errors.front().format();
    ASSERT_EQ(result.scenario.commands.size(), 2u);
    EXPECT_EQ(std::get<cmd::Model>(result.scenario.commands[0]).name, "X");
    EXPECT_EQ(commandLine(result.scenario.commands[1]), 2);
    // Empty text is a valid scenario: no command is required, not even `boot`.
    EXPECT_TRUE(ScenarioParser::parse("", "empty.scn").ok());
}

}  // namespace
}  // namespace sim
