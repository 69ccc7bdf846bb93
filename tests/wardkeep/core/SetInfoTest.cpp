// SET_Wardkeep_INFO, every item: what is stored, which hardware call follows, what is
// broadcast with which packing and transport, and that the save timer restarts.
#include "support/CoreFixture.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"
#include "wardkeep/settings/CWardkeepServer.h"
#include "wardkeep/settings/SharedInfoStore.h"

#include <functional>

namespace {

using Trace = std::vector<std::string>;

class SetInfo : public CoreFixture {
protected:
    // The windows and the frame must be in place before a request runs: NAVI_MAIN receives the
    // volume steps and WAVE_SOUND the beeps, and rcAVIn is the rectangle that item 1110 falls back
    // to for an unlisted type. The default record gives the cases their starting point, among
    // others level 8, user brightness 10 and brightness mode 2.
    void SetUp() override
    {
        CoreFixture::SetUp();
        server.Frame().hWnd = frame;
        server.Frame().rcAVIn = RECT{120, 69, 776, 389};
        unit.AddWindow("NAVI_MAIN");
        unit.AddWindow("WAVE_SOUND");
        UseRecord(DefaultRecord());
    }

    // The result starts at -1, so a returned 0 shows that the server really wrote it. The
    // EXPECT_TRUE covers the other half: the message was recognised, which holds for unlisted and
    // refused items as well.
    LRESULT Set(unsigned code, LPARAM lParam)
    {
        LRESULT result = -1;
        EXPECT_TRUE(server.OnRegisteredMessage(g_RegisteredMessages.SET_Wardkeep_INFO, code, lParam, result));
        return result;
    }

    CWardkeepServer server;
};

// One request with its starting state and all its effects. The setup changes the default record
// before the request, expected is the entire trace in order, and stored checks the record
// afterwards. For many items lParam packs two values, the low word with the value and the high
// word with a flag or an index.
struct SetCase {
    const char* name;
    unsigned code;
    LPARAM lParam;
    std::function<void(CSharedInfo&)> setup;
    Trace expected;
    std::function<bool(const CSharedInfo&)> stored;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SetCase. Failures then show the case's name and not its raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetItems : public SetInfo, public ::testing::WithParamInterface<SetCase> {};

void NoSetup(CSharedInfo&) {}
// For cases where the trace alone decides, because the item stores nothing or the stored value
// isn't of interest.
bool Anything(const CSharedInfo&) { return true; }

TEST_P(SetItems, StoreDriveNotifySave)
{
    const SetCase& c = GetParam();
    c.setup(g_CSharedInfo);
    // Drops whatever the setup left in the trace. The comparison below is with the whole trace,
    // not a filtered one, so an additional timer, sleep or broadcast makes the case fail.
    TakeTrace();
    EXPECT_EQ(Set(c.code, c.lParam), 0);
    EXPECT_EQ(TakeTrace(), c.expected);
    EXPECT_TRUE(c.stored(g_CSharedInfo));
}

// The restart of the save timer, "settimer 40 500", which ends the trace of items that change the
// record. A case without it states that the request must not lead to a file write.
const auto SAVE = CoreFixture::SaveTimer();
const auto BEEP = CoreFixture::Beep();
std::string W(unsigned level) { return CoreFixture::Word(level); }
// The step is half the level, rounded up: levels 7 and 8 give 4, level 9 gives 5. It follows the
// stored level and not the audible one, so a mute at level 8 sends W(0) together with Step(4).
std::string Step(int step) { return CoreFixture::NaviStep(step); }
std::string B(unsigned code, long long lParam) { return CoreFixture::Broadcast(code, lParam); }

// None of these restarts the save timer, since they act on the device and leave the record alone.
// For the LCD the sound is posted before the power call, and 1 means on and 2 off. The last three
// cases make sure that an unused parameter or code passes without any effect.
INSTANTIATE_TEST_SUITE_P(
    System, SetItems,
    ::testing::Values(
        SetCase{"reset system", 0, 0, NoSetup, {"io ResetSystem"}, Anything},
        SetCase{"booting done", 1, 0, NoSetup, {"io SetBootingDone"}, Anything},
        SetCase{"LCD on", 2, 1, NoSetup, {"post WAVE_SOUND 1254 3 0", "io SetLCDPower 1"}, Anything},
        SetCase{"LCD off", 2, 2, NoSetup, {"post WAVE_SOUND 1254 4 0", "io SetLCDPower 0"}, Anything},
        SetCase{"calibrate", 3, 0, NoSetup, {"io CalibrateTouch"}, Anything},
        SetCase{"remocon on", 7, 1, NoSetup, {"io SetRemocon 1"}, Anything},
        SetCase{"remocon 2 is off", 7, 2, NoSetup, {"io SetRemocon 0"}, Anything},
        SetCase{"save config 4 does nothing", 2000, 4, NoSetup, {}, Anything},
        SetCase{"2100 is ignored", 2100, 1, NoSetup, {}, Anything},
        SetCase{"unlisted code", 9999, 1, NoSetup, {}, Anything}));

// The announcement packs the level in the low word and the mute flag in the high word: muted at
// level 8 is 8 | 1 << 16 = 65544. Item 101 handles its high word first and the level second, so
// 0x10006 mutes with a beep and then unmutes at level 6. Reaching level 0 counts as a mute: from
// level 1, one step down writes 0 and then runs the mute, which beeps and writes 0 once more.
// Level 25 is capped at 10 and not refused.
INSTANTIATE_TEST_SUITE_P(
    Volume, SetItems,
    ::testing::Values(
        SetCase{"100: mute with beep at level 8", 100, 0, NoSetup,
                Trace{BEEP, "sleep 200", W(0), Step(4), B(100, 8 | 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.bMute == 1 && i.usVolumeLevel == 8; }},
        SetCase{"100: unmute at level 6", 100, 0,
                [](CSharedInfo& i) { i.usVolumeLevel = 6; i.bMute = 1; },
                Trace{W(6), Step(3), B(100, 6)} + SAVE,
                [](const CSharedInfo& i) { return i.bMute == 0; }},
        SetCase{"100: muted at level 0 stays", 100, 0,
                [](CSharedInfo& i) { i.usVolumeLevel = 0; i.bMute = 1; },
                Trace{B(100, 1 << 16)} + SAVE, Anything},
        SetCase{"100: one step down", 100, 1, NoSetup, Trace{W(7), Step(4), B(100, 7)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 7; }},
        SetCase{"100: one step up", 100, 2, NoSetup, Trace{W(9), Step(5), B(100, 9)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 9; }},
        SetCase{"100: up at 10 stays 10", 100, 2, [](CSharedInfo& i) { i.usVolumeLevel = 10; },
                Trace{W(10), Step(5), B(100, 10)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 10; }},
        SetCase{"100: down at 1 mutes with beep", 100, 1, [](CSharedInfo& i) { i.usVolumeLevel = 1; },
                Trace{W(0), Step(0), BEEP, "sleep 200", W(0), Step(0), B(100, 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 0 && i.bMute == 1; }},
        SetCase{"100: mute without beep", 100, 3, NoSetup, Trace{W(0), Step(4), B(100, 8 | 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.bMute == 1 && i.usVolumeLevel == 8; }},
        SetCase{"100: unmute without beep", 100, 3,
                [](CSharedInfo& i) { i.usVolumeLevel = 6; i.bMute = 1; },
                Trace{W(6), Step(3), B(100, 6)} + SAVE, [](const CSharedInfo& i) { return i.bMute == 0; }},
        SetCase{"100: other action only announces", 100, 5, NoSetup, Trace{B(100, 8)} + SAVE, Anything},
        SetCase{"101: unmute, then level 4", 101, 4, NoSetup,
                Trace{W(8), Step(4), W(4), Step(2), B(100, 4)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 4 && i.bMute == 0; }},
        SetCase{"101: mute with beep, then level 6 unmutes", 101, 0x10006, NoSetup,
                Trace{BEEP, "sleep 200", W(0), Step(4), W(6), Step(3), B(100, 6)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 6 && i.bMute == 0; }},
        SetCase{"101: level 0 mutes with beep", 101, 0, NoSetup,
                Trace{W(8), Step(4), W(0), Step(0), BEEP, "sleep 200", W(0), Step(0), B(100, 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 0 && i.bMute == 1; }},
        SetCase{"101: level 25 is capped at 10", 101, 25, NoSetup,
                Trace{W(8), Step(4), W(10), Step(5), B(100, 10)} + SAVE,
                [](const CSharedInfo& i) { return i.usVolumeLevel == 10; }}));

// For 110 only the value 1 means on, so 2 is stored as 0. Routing 7 is in range and is stored and
// saved, but has no hardware call; 11 is refused, as the refused cases show. The announcement of
// 130 carries the volume level with the new flag above it, 8 | 1 << 16. For 140 only the low word
// counts: 0x10037 gives 0x37 = 55.
INSTANTIATE_TEST_SUITE_P(
    Audio, SetItems,
    ::testing::Values(
        SetCase{"110: 2 stores 0", 110, 2, NoSetup, Trace{B(110, 0)} + SAVE,
                [](const CSharedInfo& i) { return i.bMultiSound == 0; }},
        SetCase{"110: 1", 110, 1, [](CSharedInfo& i) { i.bMultiSound = 0; }, Trace{B(110, 1)} + SAVE,
                [](const CSharedInfo& i) { return i.bMultiSound == 1; }},
        SetCase{"120: routing 1, transmitter off", 120, 1, NoSetup, Trace{"io SetAudioSource 3"} + SAVE,
                [](const CSharedInfo& i) { return i.usAudioOutputSource == 1; }},
        SetCase{"120: routing 0", 120, 0, NoSetup, Trace{"io SetAudioSource 0"} + SAVE, Anything},
        SetCase{"120: routing 7 drives nothing", 120, 7, NoSetup, SAVE,
                [](const CSharedInfo& i) { return i.usAudioOutputSource == 7; }},
        SetCase{"130: automatic volume on", 130, 1, NoSetup, Trace{B(130, 8 | 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.bAutoVolumeControl == 1; }},
        SetCase{"140: AV-input volume", 140, 0x10037, NoSetup, Trace{"io SetAVINVolume 55"} + SAVE,
                [](const CSharedInfo& i) { return i.usAVInVolume == 55; }}));

// Items 200 and 210 are stored and saved silently. Item 220 also posts the start mode to all
// windows; its last parameter 65537 is 0x10001, a 1 in each word. The post comes before the
// restart of the save timer.
INSTANTIATE_TEST_SUITE_P(
    Application, SetItems,
    ::testing::Values(
        SetCase{"200: first navi", 200, 1, NoSetup, SAVE, [](const CSharedInfo& i) { return i.bFirstNavi == 1; }},
        SetCase{"210: first application", 210, 2, NoSetup, SAVE,
                [](const CSharedInfo& i) { return i.usFirstApplicationType == 2; }},
        SetCase{"220: last application posts the start mode", 220, 2,
                [](CSharedInfo& i) { i.bFirstNavi = 1; },
                Trace{"post BROADCAST HOMEDECK_START_MODE 2 65537"} + SAVE,
                [](const CSharedInfo& i) { return i.usLastApplicationMode == 2; }}));

// Switching on announces first, then powers, tunes and routes, and the tuning must not come before
// the power. The announcement holds the preset in the low word and the power flag in the high
// word, 3 | 1 << 16 = 65539. In item 320 the high word is the preset and the low word the
// frequency in tenths: (1 << 16) | 1035 is preset 1 at 103.5. The stored value is compared with
// 1035 * 0.1 and not 103.5, because the product of doubles may differ in its last bit.
INSTANTIATE_TEST_SUITE_P(
    Fmt, SetItems,
    ::testing::Values(
        SetCase{"300: on, announced before power, power before frequency", 300, 1, NoSetup,
                Trace{B(300, 3 | 1 << 16), "io SetFMTPower 1", "io SetFMTFrequency 98.9", "io SetAudioSource 3"} +
                    SAVE,
                [](const CSharedInfo& i) { return i.bFMTPowerEnable == 1; }},
        SetCase{"300: 0x10000 toggles on whatever lo holds", 300, 0x10000, NoSetup,
                Trace{B(300, 3 | 1 << 16), "io SetFMTPower 1", "io SetFMTFrequency 98.9", "io SetAudioSource 3"} +
                    SAVE,
                [](const CSharedInfo& i) { return i.bFMTPowerEnable == 1; }},
        SetCase{"300: toggle off", 300, 0x10001, [](CSharedInfo& i) { i.bFMTPowerEnable = 1; },
                Trace{B(300, 3), "io SetFMTPower 0", "io SetAudioSource 35"} + SAVE,
                [](const CSharedInfo& i) { return i.bFMTPowerEnable == 0; }},
        SetCase{"310: power off stores only, announced as 300", 310, 5, NoSetup, Trace{B(300, 5)} + SAVE,
                [](const CSharedInfo& i) { return i.usFMTPresetNumber == 5; }},
        SetCase{"310: power on tunes", 310, 1, [](CSharedInfo& i) { i.bFMTPowerEnable = 1; },
                Trace{"io SetFMTFrequency 89.5", B(300, 1 | 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.usFMTPresetNumber == 1; }},
        SetCase{"320: power on tunes 103.5", 320, (1 << 16) | 1035, [](CSharedInfo& i) { i.bFMTPowerEnable = 1; },
                Trace{"io SetFMTFrequency 103.5"} + SAVE,
                [](const CSharedInfo& i) { return i.usFMTPresetNumber == 1 && i.dbFrequency[1] == 1035 * 0.1; }},
        SetCase{"320: power off stores 107.9 in preset 2", 320, (2 << 16) | 1079, NoSetup, SAVE,
                [](const CSharedInfo& i) { return i.usFMTPresetNumber == 2 && i.dbFrequency[2] == 1079 * 0.1; }}));

// The announcements of 400 and 410 hold the user level in the low word and the mode in the high
// word, so level 4 in mode 2 is 4 | 2 << 16. Items 420 to 450 send the bare value. In mode 2 a new
// day or night level is stored, but the user level 10 is sent to the display again. In mode 1 the
// clock decides: at hour 0 the night level applies, so 430 with 3 sends 3 at once, while 410 with
// 4 still sends 5.
INSTANTIATE_TEST_SUITE_P(
    Brightness, SetItems,
    ::testing::Values(
        SetCase{"400: by clock, hour 0 is night", 400, 1, NoSetup,
                Trace{"io SetBrightness 5", B(400, 10 | 1 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.usBrightnessMode == 1; }},
        SetCase{"400: mode 0 drives nothing", 400, 0, NoSetup, Trace{B(400, 10)} + SAVE, Anything},
        SetCase{"410: user level", 410, 4, NoSetup, Trace{"io SetBrightness 4", B(410, 4 | 2 << 16)} + SAVE,
                [](const CSharedInfo& i) { return i.usUserBrightness == 4; }},
        SetCase{"410: in mode 1 the clock's level is re-sent", 410, 4,
                [](CSharedInfo& i) { i.usBrightnessMode = 1; },
                Trace{"io SetBrightness 5", B(410, 4 | 1 << 16)} + SAVE, Anything},
        SetCase{"420: day level", 420, 9, NoSetup, Trace{"io SetBrightness 10", B(420, 9)} + SAVE,
                [](const CSharedInfo& i) { return i.usDayBrightnessLevel == 9; }},
        SetCase{"430: night level", 430, 3, NoSetup, Trace{"io SetBrightness 10", B(430, 3)} + SAVE,
                [](const CSharedInfo& i) { return i.usNightBrightnessLevel == 3; }},
        SetCase{"430: in mode 1 at night the new level is sent", 430, 3,
                [](CSharedInfo& i) { i.usBrightnessMode = 1; },
                Trace{"io SetBrightness 3", B(430, 3)} + SAVE, Anything},
        SetCase{"440: morning hour", 440, 6, NoSetup, Trace{"io SetBrightness 10", B(440, 6)} + SAVE,
                [](const CSharedInfo& i) { return i.nAM_Brightness == 6; }},
        SetCase{"450: afternoon hour", 450, 9, NoSetup, Trace{"io SetBrightness 10", B(450, 9)} + SAVE,
                [](const CSharedInfo& i) { return i.nPM_Brightness == 9; }}));

// The caution popup and the parking line are saved without a broadcast; the DMB auto scan and the
// screen saver type are announced as well.
INSTANTIATE_TEST_SUITE_P(
    Etc, SetItems,
    ::testing::Values(
        SetCase{"500: caution popup", 500, 0, NoSetup, SAVE,
                [](const CSharedInfo& i) { return i.bCautionPopup == 0; }},
        SetCase{"510: parking line", 510, 0, NoSetup, SAVE,
                [](const CSharedInfo& i) { return i.bParkinglineEnabled == 0; }},
        SetCase{"520: DMB auto scan", 520, 0, NoSetup, Trace{B(520, 0)} + SAVE,
                [](const CSharedInfo& i) { return i.bDmbAutoScan == 0; }},
        SetCase{"530: screen saver", 530, 2, NoSetup, Trace{B(530, 2)} + SAVE,
                [](const CSharedInfo& i) { return i.usScreenSaverType == 2; }}));

// The sizes are corner coordinates, left, top, right, bottom. Type 5 isn't listed, so it takes the
// rectangle that SetUp put into the frame; a change there must be repeated in this case.
INSTANTIATE_TEST_SUITE_P(
    AVInput, SetItems,
    ::testing::Values(
        // Routing before the input goes on, after it goes off; not saved.
        SetCase{"1100: on", 1100, 1, NoSetup, {"io SetAudioSource 43", "io SetAVIN 1"}, Anything},
        SetCase{"1100: off", 1100, 0, NoSetup, {"io SetAVIN 0", "io SetAudioSource 35"}, Anything},
        SetCase{"1110: full screen", 1110, 0, NoSetup, {"io SetAVINSize 0 0 800 480"}, Anything},
        SetCase{"1110: type 1", 1110, 1, NoSetup, {"io SetAVINSize 9 88 779 387"}, Anything},
        SetCase{"1110: other keeps the rectangle", 1110, 5, NoSetup, {"io SetAVINSize 120 69 776 389"},
                Anything}));

TEST_F(SetInfo, BurstGivesOneBroadcastPerRequestAndOneFileWrite)
{
    for (LPARAM level : {3, 5, 7}) {
        Set(410, level);
    }
    Trace trace = TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "settimer 40 500"), 3);
    // The search from position 0 tests only the start of the line, so the packed level may differ
    // between the three requests.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.rfind("sendnotify BROADCAST Wardkeep_BROADCAST 410", 0) == 0; }),
              3);
    EXPECT_FALSE(unit.FileExists(SHARED_INFO_MAIN_PATH));

    // Timers don't run by themselves here; the test plays the expiry. The server must kill the
    // timer, because a Windows timer repeats until it is killed and the files would be written
    // again every 500 ms.
    server.OnTimer(40);
    EXPECT_EQ(TakeTrace(), (Trace{"killtimer 40", "sleep 100", "sleep 100"}));
    std::vector<unsigned char> file = unit.ReadFile(SHARED_INFO_MAIN_PATH);
    ASSERT_EQ(file.size(), sizeof(CSharedInfo));
    // Reads the raw byte on purpose, so it also pins the position of this field in the stored
    // record. 7 shows that the one write took the last request and not the first.
    EXPECT_EQ(file[18], 7);  // usUserBrightness of the last request
    EXPECT_EQ(unit.ReadFile(SHARED_INFO_BACKUP_PATH), file);
}

struct RefusedCase {
    unsigned code;
    LPARAM lParam;
    const char* logged;
};

class RefusedSet : public SetInfo, public ::testing::WithParamInterface<RefusedCase> {};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << "SET " << c.code << " " << c.lParam; }

TEST_P(RefusedSet, NothingIsStoredDrivenBroadcastOrSaved)
{
    const CSharedInfo before = g_CSharedInfo;
    EXPECT_EQ(Set(GetParam().code, GetParam().lParam), 0);
    // The entry behind the arrows is evaluated only when the check fails, and then the trace has
    // at least one line, so front() is never called on an empty trace. The empty trace also proves
    // that the save timer wasn't restarted.
    EXPECT_TRUE(unit.trace.empty()) << unit.trace.front();
    // Comparing all bytes finds a change in any field, not just in the one that the request names.
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(before));
    EXPECT_TRUE(unit.fileTrace.empty());
    EXPECT_TRUE(LogContains(GetParam().logged)) << GetParam().logged;
}

// Most values lie just past a limit or far outside it: user brightness 11 is refused where 10 is
// the highest level. For 320 the preset is checked before the frequency, so 9 << 16 | 1000 is
// reported as a bad preset although 1000, or 100.0, is a usable frequency; 869, or 86.9, is too
// low. For 450 the -1 is cut to its low word and read as unsigned, so the log shows 65535.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, RefusedSet,
    ::testing::Values(RefusedCase{120, 11, "SET_Wardkeep_INFO(120) refused: usAudioOutputSource = 11"},
                      RefusedCase{210, 4, "SET_Wardkeep_INFO(210) refused: usFirstApplicationType = 4"},
                      RefusedCase{220, 9, "SET_Wardkeep_INFO(220) refused: usLastApplicationMode = 9"},
                      RefusedCase{310, 6, "SET_Wardkeep_INFO(310) refused: usFMTPresetNumber = 6"},
                      RefusedCase{320, 9 << 16 | 1000, "SET_Wardkeep_INFO(320) refused: usFMTPresetNumber = 9"},
                      RefusedCase{320, 1 << 16 | 0, "SET_Wardkeep_INFO(320) refused: dbFrequency = 0"},
                      RefusedCase{320, 1 << 16 | 869, "SET_Wardkeep_INFO(320) refused: dbFrequency = 869"},
                      RefusedCase{400, 7, "SET_Wardkeep_INFO(400) refused: usBrightnessMode = 7"},
                      RefusedCase{410, 11, "SET_Wardkeep_INFO(410) refused: usUserBrightness = 11"},
                      RefusedCase{420, 11, "SET_Wardkeep_INFO(420) refused: usDayBrightnessLevel = 11"},
                      RefusedCase{430, 200, "SET_Wardkeep_INFO(430) refused: usNightBrightnessLevel = 200"},
                      RefusedCase{440, 13, "SET_Wardkeep_INFO(440) refused: nAM_Brightness = 13"},
                      RefusedCase{450, -1, "SET_Wardkeep_INFO(450) refused: nPM_Brightness = 65535"},
                      RefusedCase{530, 4, "SET_Wardkeep_INFO(530) refused: usScreenSaverType = 4"}));

TEST_F(SetInfo, RefusedValueNeverReachesTheFileAndTheNextStartKeepsTheSettings)
{
    // Level 3 is the marker: the default is 8, so a load that rejects the file and falls back to
    // the defaults would show up in the first check.
    g_CSharedInfo.usVolumeLevel = 3;
    Set(400, 7);
    Set(410, 6);  // a good request afterwards is saved as usual
    server.OnTimer(40);
    // Clears the record in memory, so the values checked below can only come from the load.
    g_CSharedInfo = CSharedInfo{};
    LoadSharedInfo();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 3);
    EXPECT_EQ(g_CSharedInfo.usBrightnessMode, 2);
    EXPECT_EQ(g_CSharedInfo.usUserBrightness, 6);
}

// Only notes the calls and doesn't touch the record. A volume change seen in the test is therefore
// the server's own work and not the bar's.
class RecordingBar : public CVolumeBarActions {
public:
    void SetVolumeMute() override { calls.push_back("mute"); }
    void SetVolumeUp() override { calls.push_back("up"); }
    void SetVolumeDown() override { calls.push_back("down"); }
    void ShowVolumeBar(BOOL show) override { calls.push_back(show ? "show" : "hide"); }
    std::vector<std::string> calls;
};

TEST_F(SetInfo, ShowBarFlagGoesThroughTheVolumeBarThenAnnouncesAndSaves)
{
    RecordingBar bar;
    server.AttachVolumeBar(&bar);
    // A high word of 1 sends the action to the bar, with 0 for mute, 1 for down and 2 for up. The
    // fourth request has 2 in the high word, so the server does the step itself and the level goes
    // from 8 to 9. All four restart the save timer, whichever way they took.
    Set(100, 0x10000);
    Set(100, 0x10001);
    Set(100, 0x10002);
    Set(100, 0x20002);  // only a high word of exactly 1 means the bar
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"mute", "down", "up"}));
    Trace trace = TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "settimer 40 500"), 4);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);  // the last request stepped up quietly

    // Timer 10 belongs to the bar: its expiry hides the bar and kills the timer, and it must not
    // start a save.
    server.OnTimer(10);
    EXPECT_EQ(bar.calls.back(), "hide");
    EXPECT_EQ(TakeTrace(), Trace{"killtimer 10"});
}

TEST_F(SetInfo, CodeWiderThan32BitsNamesNoItem)
{
    LRESULT result = -1;
    // Cut to 32 bits this code would be 2, the LCD item, so the server has to compare the full
    // width. The test needs a 64-bit WPARAM; with a 32-bit one the cast itself would already leave
    // 2.
    server.OnRegisteredMessage(g_RegisteredMessages.SET_Wardkeep_INFO, static_cast<WPARAM>(0x100000000ull + 2), 0,
                               result);
    EXPECT_TRUE(unit.trace.empty());
}

}  // namespace
