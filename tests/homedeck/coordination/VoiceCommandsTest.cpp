// The voice launcher's commands: every (group, command, qualifier) of the dispatcher and what
// it posts, sends and asks for; the switch between the navigation and the media program; and
// the play lists written from the players' real album files in code page 949.
#include "coordination/CVoiceCommands.h"

#include "common/AppTypes.h"
#include "common/MessageNumbers.h"
#include "support/AlbumBytes.h"
#include "support/CoordinationTest.h"

#include <optional>

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

namespace {

// The prompt window exists from the start, because a prompt is posted only when that window is
// there, and so does the trip window. The navigation and the players are opened by the tests that
// need them.
class VoiceCommandsTest : public CoordinationTest {
protected:
    VoiceCommandsTest()
    {
        OpenAll({APP_TRIP});
        OpenTitle(AppWindowName(APP_VOICEPROMPT));
        ForgetEvents();
    }

    void Command(WPARAM group, UINT command, UINT qualifier = 0)
    {
        // The command travels in the low word and the qualifier in the high word: command 16 with
        // qualifier 1 makes 0x10010.
        voice.ProcessVoiceCommand(messages.Id(HM_VANTOR_VOICECOMMAND), group, MAKELPARAM(command, qualifier));
    }

    // The steps recorded before a map command reaches a running navigation: ExtProcessing, then
    // 1055 three times with 10 ms before each, then a pause of 2000 ms. They are kept here so that
    // a test adds only the command itself.
    static Strings BringUp()
    {
        return {"ExtProcessing 3 1",        "sleep 10", "copydata NAVI_MAIN 1055", "sleep 10",
                "copydata NAVI_MAIN 1055", "sleep 10", "copydata NAVI_MAIN 1055", "sleep 2000"};
    }
};

// ---- the table of every command ----

struct VoiceCase {
    WPARAM group;
    UINT command;
    UINT qualifier;
    std::vector<UINT> open;          // windows that exist besides the frame, Wardkeep and the trip program
    Strings events;
    // For group 2 it is ten times the command, plus 1 when the qualifier is 1 and the command
    // takes one: 16 gives 160, or 161 with the qualifier, while 12 stays at 120. Groups 200 and
    // 201 pass the command itself, so 7 gives 7. A row without an argument expects nMediaArg to
    // stay -1 and nothing to be pending.
    std::optional<int> mediaArg{};   // nMediaArg afterwards, with bMediaArgPending 1
};

const Strings kPrompt536 = {"post VOICE_PROMPT 1254 100 536"};

std::vector<VoiceCase> EveryCommand()
{
    // The five sound steps are twice the command less ten: 11 gives 2 and 15 gives 10. The screen
    // steps in the table follow the same rule, so 13 gives 6. Some commands appear with and
    // without a window because a running program changes the result: group 2 command 10 posts
    // nothing once DMB is open. The failed delete of \SW_MUTE in group 0 is expected, since no
    // mute file was made.
    return {
        // 0: the voice button and the navigation's mute
        {0, 4, 0, {}, {"button 15 1", "invalidate home"}},
        {0, 5, 0, {}, {"button 15 0"}},
        {0, 6, 0, {APP_NAVI}, {"copydata NAVI_MAIN 1081 00", "delete \\SW_MUTE (failed)", "send * NOTIFY_APP_STATE 0 0"}},
        {0, 7, 0, {APP_NAVI}, {"copydata NAVI_MAIN 1081 01", "send * NOTIFY_APP_STATE 0 1"}},
        {0, 1, 0, {}, {}},
        // 1: navigation
        {1, 1, 0, {}, {"post HX_HOMEDECK 1146 119 0"}},
        {1, 2, 0, {APP_NAVI}, {"copydata NAVI_MAIN 1139 00000000"}},
        // 2: DMB
        {2, 1, 0, {}, {"post * 1146 121 0"}},
        {2, 2, 0, {}, {"CloseApp 6 0"}},
        {2, 3, 0, {}, kPrompt536},
        {2, 7, 0, {}, kPrompt536},
        {2, 5, 0, {APP_DMB}, {}},
        {2, 10, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 100},
        {2, 13, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 130},
        {2, 15, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 150},
        {2, 16, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 160},
        {2, 16, 1, {}, {"post HX_HOMEDECK 1146 121 0"}, 161},
        {2, 22, 1, {}, {"post HX_HOMEDECK 1146 121 0"}, 221},
        {2, 29, 1, {}, {"post HX_HOMEDECK 1146 121 0"}, 291},
        {2, 39, 1, {}, {"post HX_HOMEDECK 1146 121 0"}, 391},
        {2, 12, 1, {}, {"post HX_HOMEDECK 1146 121 0"}, 120},
        {2, 23, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 230},
        {2, 25, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 250},
        {2, 28, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 280},
        {2, 52, 0, {}, {"post HX_HOMEDECK 1146 121 0"}, 520},
        {2, 10, 0, {APP_DMB}, {}},
        {2, 8, 0, {}, {}},
        {2, 9, 0, {}, {}},
        {2, 14, 0, {}, {}},
        {2, 24, 0, {}, {}},
        {2, 26, 0, {}, {}},
        {2, 27, 0, {}, {}},
        {2, 53, 0, {}, {}},
        // 3, 4: audio and movie players
        {3, 1, 0, {}, {"post * 1146 123 0"}},
        {3, 2, 0, {}, {"CloseApp 8 0"}},
        {4, 1, 0, {}, {"post * 1146 122 0"}},
        {4, 2, 0, {}, {"CloseApp 7 0"}},
        // 5: photo viewer; 6, 8, 9, 10, 12, 13: programs the launcher starts
        {5, 1, 0, {}, {"post HX_HOMEDECK 1146 120 0"}},
        {5, 2, 0, {}, {"CloseApp 1 0"}},
        {6, 1, 0, {}, {"ExtProcessing 0 0"}},
        {6, 2, 0, {}, {"CloseApp 0 0"}},
        {8, 1, 0, {}, {"ExtProcessing 10 0"}},
        {8, 2, 0, {}, {"CloseApp 10 0"}},
        {9, 1, 0, {}, {"ExtProcessing 9 0"}},
        {9, 2, 0, {}, {"CloseApp 9 0"}},
        {10, 1, 0, {}, {"ExtProcessing 11 0"}},
        {10, 2, 0, {}, {"CloseApp 11 0"}},
        {12, 1, 0, {}, {"ExtProcessing 2 0"}},
        {12, 2, 0, {}, {"CloseApp 2 0"}},
        {13, 1, 0, {}, {"ExtProcessing 12 0"}},
        {13, 2, 0, {}, {"CloseApp 12 0"}},
        {7, 1, 0, {}, {}},
        {13, 3, 0, {}, {}},
        // 11: FM transmitter (posted)
        {11, 1, 0, {}, {"post HX_Wardkeep SET_Wardkeep_INFO 300 1"}},
        {11, 2, 0, {}, {"post HX_Wardkeep SET_Wardkeep_INFO 300 0"}},
        // 14: notices to the voice launcher
        {14, 1, 0, {}, {"post * VANTOR_VOICECOMMAND 0 10"}},
        {14, 2, 0, {}, {"post * VANTOR_VOICECOMMAND 0 11"}},
        // 15: sound (Wardkeep answers "not muted")
        {15, 1, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 100 2"}},
        {15, 2, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 100 1"}},
        {15, 3, 0, {}, {"send HX_Wardkeep GET_Wardkeep_INFO 100 0", "notify HX_Wardkeep SET_Wardkeep_INFO 100 0"}},
        {15, 4, 0, {}, {"send HX_Wardkeep GET_Wardkeep_INFO 100 0"}},
        {15, 5, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 130 1"}},
        {15, 6, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 130 0"}},
        {15, 11, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 101 2"}},
        {15, 12, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 101 4"}},
        {15, 13, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 101 6"}},
        {15, 14, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 101 8"}},
        {15, 15, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 101 10"}},
        {15, 7, 0, {}, {}},
        {15, 16, 0, {}, {}},
        // 16: screen (brightness mode 2, the default)
        {16, 1, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 410 10"}},
        {16, 2, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 410 0"}},
        {16, 3, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 2 0"}},
        {16, 4, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 2 1"}},
        {16, 11, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 410 2"}},
        {16, 13, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 410 6"}},
        {16, 15, 0, {}, {"notify HX_Wardkeep SET_Wardkeep_INFO 410 10"}},
        {16, 5, 0, {}, {}},
        // 17: home screen, everywhere and waiting
        {17, 0, 0, {}, {"send * 1146 115 0"}},
        {17, 9, 3, {}, {"send * 1146 115 0"}},
        // 18: the trip program
        {18, 1, 0, {}, {"notify TRIP_MAIN 1527 11 1"}},
        {18, 2, 0, {}, {"notify TRIP_MAIN 1527 10 0"}},
        {18, 3, 0, {}, {"notify TRIP_MAIN 1527 11 1"}},
        {18, 4, 0, {}, {}},
        // 100: map commands
        {100, 10, 0, {}, {"post HX_HOMEDECK 1146 119 0"}},
        {100, 17, 0, {}, {"post HX_HOMEDECK 1146 119 0"}},
        {100, 1, 0, {}, kPrompt536},
        {100, 8, 0, {}, kPrompt536},
        {100, 15, 0, {}, kPrompt536},
        {100, 16, 0, {}, kPrompt536},
        // 200, 201: an argument for the next audio or movie start
        {200, 7, 0, {}, {"post HX_HOMEDECK 1146 123 0"}, 7},
        {200, 7, 0, {APP_AUDIO}, {}},
        {201, 3, 0, {}, {"post HX_HOMEDECK 1146 122 0"}, 3},
        {201, 3, 0, {APP_MOVIE}, {}},
        // groups nobody uses
        {19, 1, 0, {}, {}},
        {99, 1, 0, {}, {}},
    };
}

TEST_F(VoiceCommandsTest, EveryCommandDoesWhatItsRowSays)
{
    for (const VoiceCase& c : EveryCommand()) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " command " + std::to_string(c.command) + " qualifier " +
                     std::to_string(c.qualifier));
        // The titles are kept so that the row's windows can be taken away again; a player left
        // open would silence the later rows that expect it to be started.
        std::vector<std::string> opened;
        for (UINT type : c.open) {
            opened.push_back(global.GetExcutionInfo(type).windowName);
            Open(type);
        }
        // No row passes -1, so an argument left alone can be told from one that was set.
        voice.nMediaArg = -1;
        voice.bMediaArgPending = 0;
        voice.nTripPage = 0;
        ForgetEvents();
        Command(c.group, c.command, c.qualifier);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(voice.nMediaArg, c.mediaArg.value_or(-1));
        EXPECT_EQ(voice.bMediaArgPending, c.mediaArg.has_value() ? 1 : 0);
        const std::string expectedLog = "[[ VOICE COMMAND ]] uiMessage = " +
                                        std::to_string(messages.Id(HM_VANTOR_VOICECOMMAND)) + " wParam = " +
                                        std::to_string(c.group) + " lParam(HIGHT) = " + std::to_string(c.qualifier) +
                                        " lParam(LOW) = " + std::to_string(c.command) + " \r\n";
        ASSERT_FALSE(unit.debug.empty());
        // Only the first line is compared, because a command may log more after it. Commands that
        // are otherwise ignored must log it too.
        EXPECT_EQ(unit.debug.front(), expectedLog);
        for (const std::string& title : opened)
            unit.RemoveWindow(title);
    }
}

TEST_F(VoiceCommandsTest, OtherMessagesAreNotVoiceCommands)
{
    // Group 17 goes to the home screen whatever the command is, so if the message number were not
    // checked these calls would send something.
    voice.ProcessVoiceCommand(messages.Id(HM_XLK_MESSAGE), 17, 0);
    voice.ProcessVoiceCommand(WM_REMOCON_KEY, 17, 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(unit.debug.empty());
}

TEST_F(VoiceCommandsTest, WithoutTheFrameNothingHappens)
{
    voice.AttachFrame(nullptr);
    Command(17, 0);
    Command(1, 1);
    EXPECT_TRUE(Events().empty());
}

// ---- edge cases ----

TEST_F(VoiceCommandsTest, MuteAndUnmuteAskFirstSoThatNeitherDoesTheOpposite)
{
    // The high word is the mute flag and the low word the level. SET_Wardkeep_INFO 100 0 toggles,
    // so mute may send it only when the flag is 0 and unmute only when it is 1.
    unit.wardkeepAnswers[100] = 0x10005;  // muted, level 5
    Command(15, 3);
    EXPECT_EQ(Events(), Strings{"send HX_Wardkeep GET_Wardkeep_INFO 100 0"});
    ForgetEvents();
    Command(15, 4);
    EXPECT_EQ(Events(),
              (Strings{"send HX_Wardkeep GET_Wardkeep_INFO 100 0", "notify HX_Wardkeep SET_Wardkeep_INFO 100 0"}));
}

TEST_F(VoiceCommandsTest, WithoutWardkeepMuteTogglesIntoNowhereAndUnmuteDoesNothing)
{
    unit.RemoveWindow("HX_Wardkeep");
    Command(15, 3);
    Command(15, 4);
    Command(15, 1);
    Command(11, 1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(VoiceCommandsTest, TheBrightnessFollowsVoiceOnlyInModeTwo)
{
    // Three modes with seven commands each give 21 calls, and the events are checked once after
    // all of them. Commands 12 and 14 are tried only here.
    for (int mode : {0, 1, 3}) {
        config.m_nBrightnessMode = mode;
        for (UINT command : {1u, 2u, 11u, 12u, 13u, 14u, 15u})
            Command(16, command);
    }
    EXPECT_TRUE(Events().empty());
    Command(16, 3);  // the screen itself is not a brightness
    EXPECT_EQ(Events(), Strings{"notify HX_Wardkeep SET_Wardkeep_INFO 2 0"});
}

TEST_F(VoiceCommandsTest, TheTripPageCyclesThroughThreePages)
{
    Strings pages;
    for (int i = 0; i < 4; ++i) {
        Command(18, 3);
        pages.push_back(std::to_string(voice.nTripPage));
    }
    EXPECT_EQ(pages, (Strings{"1", "2", "0", "1"}));
    EXPECT_EQ(Events(), (Strings{"notify TRIP_MAIN 1527 11 1", "notify TRIP_MAIN 1527 11 2", "notify TRIP_MAIN 1527 11 0",
                                 "notify TRIP_MAIN 1527 11 1"}));
    // Adding one and taking the remainder by three would turn 7 into 2; the page must become 0
    // instead.
    voice.nTripPage = 7;  // a page the dashboard set out of range starts over
    Command(18, 3);
    EXPECT_EQ(voice.nTripPage, 0);
}

TEST_F(VoiceCommandsTest, MapHomeWithTheNavigationRunningIsSentAtOnce)
{
    Open(APP_NAVI);
    ForgetEvents();
    Command(100, 10);
    Strings expected = BringUp();
    expected.push_back("copydata NAVI_MAIN 1131 00000000");
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(voice.uiMapCtrlNum, 10u);
    EXPECT_EQ(voice.bDelayMapVoiceControl, 0);
}

TEST_F(VoiceCommandsTest, AMapCommandWaitsForTheNavigationItStarts)
{
    // The number and the flag together are the waiting command. The navigation notices look at the
    // same flag when a route search ends and start timer 250 if it is set.
    Command(100, 12);
    EXPECT_EQ(voice.uiMapCtrlNum, 12u);
    EXPECT_EQ(voice.bDelayMapVoiceControl, 1);
    // Later the frame runs it (TID_NAVI_COMMAND) once the navigation is up.
    Open(APP_NAVI);
    ForgetEvents();
    voice.RunMapMessage();
    // The data is four bytes with the lowest first, so 02000000 is 2. Only the last event is
    // checked, because the steps that bring the navigation up may come before it.
    EXPECT_EQ(Events().back(), "copydata NAVI_MAIN 1059 02000000");
    EXPECT_EQ(voice.bDelayMapVoiceControl, 0);
}

TEST_F(VoiceCommandsTest, AMapCommandThatNeedsTheNavigationIsRefusedWithoutIt)
{
    voice.bDelayMapVoiceControl = 0;
    Command(100, 4);
    EXPECT_EQ(Events(), kPrompt536);
    // The number is stored even for a refused command; the flag decides whether it runs later, and
    // that stays 0.
    EXPECT_EQ(voice.uiMapCtrlNum, 4u);
    EXPECT_EQ(voice.bDelayMapVoiceControl, 0);
}

TEST_F(VoiceCommandsTest, NoPromptWithoutTheVoicePromptProgram)
{
    unit.RemoveWindow(AppWindowName(APP_VOICEPROMPT));
    Command(2, 3);
    Command(100, 1);
    EXPECT_TRUE(Events().empty());
}

// ---- the switch between the navigation and the media program ----

struct SwitchCase {
    const char* what;
    bool navi;
    const char* foreground;  // title, or "" for none
    std::vector<UINT> media;
    // The flags belong to codes 1, 2 and 3, which are audio, DMB and movie: code 1 leads to 1146
    // 123, code 2 to 121 and code 3 to 122.
    std::array<int, 3> active;
    Strings events;
};

TEST_F(VoiceCommandsTest, TheSwitchGoesToTheNavigationTheMediaProgramOrHome)
{
    // The windows and the active flags are separate inputs. With the navigation in front, having
    // no media window leads home even when audio is flagged active, and a window without a flag
    // leads nowhere. There the first flag in code order wins, so 0, 1, 1 opens DMB only. Without
    // the navigation and with Homedeck in front every flag counts, so 1, 0, 1 posts both 123 and
    // 122.
    const SwitchCase cases[] = {
        {"navigation behind: to the navigation", true, "HX_HOMEDECK", {}, {0, 0, 0}, {"post * 1146 119 0"}},
        {"navigation in front, no media window: home", true, "NAVI_MAIN", {}, {1, 0, 0}, {"post * 1146 115 0"}},
        {"navigation in front: the first active media program only", true, "NAVI_MAIN", {APP_DMB, APP_AUDIO},
         {1, 1, 0}, {"post * 1146 123 0"}},
        {"navigation in front: DMB", true, "NAVI_MAIN", {APP_DMB}, {0, 1, 1}, {"post * 1146 121 0"}},
        {"navigation in front, media windows but none announced", true, "NAVI_MAIN", {APP_MOVIE}, {0, 0, 0}, {}},
        {"no navigation, Homedeck in front: every active media program", false, "HX_HOMEDECK", {}, {1, 0, 1},
         {"post * 1146 123 0", "post * 1146 122 0"}},
        {"no navigation, Homedeck in front, nothing active", false, "HX_HOMEDECK", {}, {0, 0, 0}, {}},
        {"no navigation, another program in front: home", false, "DMB_MAIN", {APP_DMB}, {0, 1, 0},
         {"post * 1146 115 0"}},
        {"no navigation, nothing in front: home", false, "", {}, {1, 0, 0}, {"post * 1146 115 0"}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Strings opened;
        if (c.navi) {
            Open(APP_NAVI);
            opened.push_back("NAVI_MAIN");
        }
        for (UINT type : c.media) {
            Open(type);
            opened.push_back(global.GetExcutionInfo(type).windowName);
        }
        for (int code = 1; code <= 3; ++code)
            global.SetMediaActive(code, c.active[static_cast<std::size_t>(code - 1)]);
        // Looked up after the windows are open, because the handle of NAVI_MAIN or DMB_MAIN does
        // not exist earlier.
        unit.foreground = *c.foreground != '\0' ? unit.WindowOf(c.foreground) : nullptr;
        ForgetEvents();
        Command(16, 8);
        EXPECT_EQ(Events(), c.events);
        for (const std::string& title : opened)
            unit.RemoveWindow(title);
    }
}

// ---- play lists ----

class VoicePlayListTest : public VoiceCommandsTest {
protected:
    // The folder exists beforehand, so the writer's own attempt to make it fails. That failure is
    // expected in the event list and must not stop the play list from being written.
    VoicePlayListTest() { unit.MakeFolder("\\RAMDISK"); }

    // Each path fills 256 bytes, padded with zeros. The first audio path takes 28 bytes and so
    // gets 228 zeros; with the 4-byte count, a list of two paths has 4 + 2 * 256 = 516 bytes.
    static Bytes Field(std::initializer_list<Bytes> parts)
    {
        Bytes field;
        for (const Bytes& part : parts)
            field.insert(field.end(), part.begin(), part.end());
        field.resize(256, 0);
        return field;
    }

    // Fit only for plain ASCII, whose bytes are the same in code page 949. The Korean parts are
    // given as explicit bytes, since a literal would bring in the source file's encoding.
    static Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }
};

TEST_F(VoicePlayListTest, TheAudioListIsWrittenFromTheAlbumInUseInCodePage949)
{
    // The configuration names album 3. The other album holds a path that must not appear, so
    // taking the first album by default would be noticed.
    unit.PutFile("\\DataStorage\\audio.conf", AudioConfigBytes(3));
    unit.PutFile("\\DataStorage\\audio03.album",
                 AlbumBytes(2, {u"\\SDMMC Disk\\음악\\노래 01.mp3", u"\\SDMMC Disk\\똠방각하.mp3"}));
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(1, {u"\\wrong album.mp3"}));
    voice.nMediaArg = 160;
    Command(3, 100);

    Bytes expected = Int32Bytes({2});
    const Bytes first = Field({Ascii("\\SDMMC Disk\\"), {0xC0, 0xBD, 0xBE, 0xC7}, Ascii("\\"),
                               {0xB3, 0xEB, 0xB7, 0xA1}, Ascii(" 01.mp3")});
    // The first syllable has the bytes 8C 63, which exist in code page 949 but not in the smaller
    // KS X 1001 set, and whose second byte is an ASCII letter. This path therefore catches a
    // converter that knows only the smaller set.
    const Bytes second =
        Field({Ascii("\\SDMMC Disk\\"), {0x8C, 0x63, 0xB9, 0xE6, 0xB0, 0xA2, 0xC7, 0xCF}, Ascii(".mp3")});
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(unit.FileBytes("\\RAMDISK\\Mp3PlayList.txt"), expected);

    EXPECT_EQ(Events(), (Strings{"send * NOTIFY_APP_STATE 0 1", "mkdir \\RAMDISK (failed)",
                                 "post * VANTOR_VOICECOMMAND 0 22"}));
    EXPECT_TRUE(unit.FileThere("\\SW_MUTE"));  // the navigation keeps quiet for the player
    EXPECT_EQ(voice.nMediaArg, -1);
}

TEST_F(VoicePlayListTest, TheMovieListAlwaysComesFromTheFirstMovieAlbum)
{
    // Album 3 is chosen for audio, and a movie album 3 exists as well, so using the audio choice
    // for movies would put the wrong path in the list.
    unit.PutFile("\\DataStorage\\audio.conf", AudioConfigBytes(3));
    unit.PutFile("\\DataStorage\\movie01.album", AlbumBytes(1, {u"\\SDMMC Disk\\Movie\\영화.avi"}));
    unit.PutFile("\\DataStorage\\movie03.album", AlbumBytes(1, {u"\\wrong.avi"}));
    Command(4, 100);
    Bytes expected = Int32Bytes({1});
    const Bytes field = Field({Ascii("\\SDMMC Disk\\Movie\\"), {0xBF, 0xB5, 0xC8, 0xAD}, Ascii(".avi")});
    expected.insert(expected.end(), field.begin(), field.end());
    EXPECT_EQ(unit.FileBytes("\\RAMDISK\\MoviePlayList.txt"), expected);
    EXPECT_TRUE(HasEvent("post * VANTOR_VOICECOMMAND 0 23"));
    EXPECT_FALSE(unit.FileThere("\\RAMDISK\\Mp3PlayList.txt"));
}

TEST_F(VoicePlayListTest, AnEmptyAlbumGivesThePromptAndTakesTheMuteBack)
{
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(0, {}));
    voice.nMediaArg = 160;
    Command(3, 100);
    // The mute is set before the album turns out to be empty, so both halves of it have to be
    // undone: the file \SW_MUTE and the state sent to every window.
    EXPECT_EQ(Events(), (Strings{"send * NOTIFY_APP_STATE 0 1", "post VOICE_PROMPT 1254 100 515", "delete \\SW_MUTE",
                                 "send * NOTIFY_APP_STATE 0 0"}));
    EXPECT_FALSE(unit.FileThere("\\RAMDISK\\Mp3PlayList.txt"));
    EXPECT_FALSE(unit.FileThere("\\SW_MUTE"));
    EXPECT_EQ(voice.nMediaArg, 160);
}

TEST_F(VoicePlayListTest, AnAlbumOutOfRangeOrDamagedIsAnEmptyAlbum)
{
    // The album file for 8 is present and holds a path, so the prompt can only come from the
    // number being refused.
    unit.PutFile("\\DataStorage\\audio.conf", AudioConfigBytes(8));
    unit.PutFile("\\DataStorage\\audio08.album", AlbumBytes(1, {u"\\x.mp3"}));
    Command(3, 100);
    EXPECT_TRUE(HasEvent("post VOICE_PROMPT 1254 100 515"));
    ForgetEvents();
    unit.PutFile("\\DataStorage\\movie01.album", AlbumBytes(1, {u"\\x.avi"}, "ALBUM!"));
    Command(4, 100);
    EXPECT_TRUE(HasEvent("post VOICE_PROMPT 1254 100 515"));
    EXPECT_FALSE(unit.FileThere("\\RAMDISK\\MoviePlayList.txt"));
}

TEST_F(VoicePlayListTest, ARunningPlayerGetsNoListButTheNavigationStaysMuted)
{
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(1, {u"\\x.mp3"}));
    Open(APP_AUDIO);
    ForgetEvents();
    Command(3, 100);
    // Neither a prompt nor notice 22 follows, and the state 1 is not taken back, unlike for an
    // empty album.
    EXPECT_EQ(Events(), Strings{"send * NOTIFY_APP_STATE 0 1"});
    EXPECT_FALSE(unit.FileThere("\\RAMDISK\\Mp3PlayList.txt"));
}

TEST_F(VoicePlayListTest, AListThatCannotBeWrittenDoesNotLeaveTheNavigationMuted)
{
    unit.PutFile("\\DataStorage\\audio01.album", AlbumBytes(1, {u"\\x.mp3"}));
    // The fixture's folder has to go first, or a file could not take its name. With a file there,
    // neither making the folder nor opening the list in it can succeed.
    std::filesystem::remove_all(unit.HostPath("\\RAMDISK"));
    unit.PutFile("\\RAMDISK", {});  // a file where the folder should be
    voice.nMediaArg = 160;
    Command(3, 100);
    EXPECT_FALSE(HasEvent("post * VANTOR_VOICECOMMAND 0 22"));
    EXPECT_TRUE(HasEvent("post VOICE_PROMPT 1254 100 536"));
    EXPECT_EQ(Events().back(), "send * NOTIFY_APP_STATE 0 0");
    EXPECT_FALSE(unit.FileThere("\\SW_MUTE"));
    EXPECT_EQ(voice.nMediaArg, 160);
}

}  // namespace
