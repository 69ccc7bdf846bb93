// Car messages: the whole command table against the trace (what is sent, to whom, sent or
// posted), with and without the addressed programs running; the edge cases; every command
// with an empty and a short payload.
#include "support/DeviceFixture.h"
#include "wardkeep/device/CSendToCar.h"
#include "wardkeep/settings/CAutoGuideDestination.h"
#include "wardkeep/settings/CGlobal.h"
#include "wardkeep/settings/CRegisteredMessages.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using Trace = std::vector<std::string>;

// The trace prints numbers in decimal, so V(1, RUNS) becomes "... 1 131074". The group goes in the
// first message parameter and the command in the second.
std::string V(int group, long long command)
{
    return "send BROADCAST VANTOR_VOICECOMMAND " + std::to_string(group) + " " + std::to_string(command);
}
// Keys are written in hex in the table but compared in decimal: K(0x69, 3) is "send BROADCAST 1146
// 105 3". The value is signed, so a step down of 2 must appear as -2 and not as a large unsigned
// number.
std::string K(int key, long long value = 0)
{
    return "send BROADCAST 1146 " + std::to_string(key) + " " + std::to_string(value);
}
std::string P(int prompt) { return "post VOICE_PROMPT 1254 100 " + std::to_string(prompt); }
// Posted to the unit's own window, so the request runs later as a SET_Wardkeep_INFO of its own.
// Until then the volume level in the record is unchanged.
std::string SetInfo(unsigned item, long long value)
{
    return "post HX_Wardkeep SET_Wardkeep_INFO " + std::to_string(item) + " " + std::to_string(value);
}
const std::string BEEP = "post WAVE_SOUND 1254 1 0";
// A 2 in the high word and a 2 in the low word. Several commands send it in place of 1 when the
// addressed program already runs: 2040 gives V(1, 1) without the navigation and V(1, RUNS) with
// it. Command 6026 sends it in both cases.
constexpr long long RUNS = 0x20002;

// One command and its complete, ordered output in both situations. An empty trace is a requirement
// too: the command must then send nothing at all, as 5029 does when no player runs.
struct Row {
    unsigned code;
    Trace without;  // only the wave-sound player and the voice prompt run
    Trace with;     // navigation, DMB, audio and movie players run as well
};

// Value commands get the payload 3 (8 bytes 01..08 for the destination); level 8, user
// brightness 10, transmitter off.
const Row ROWS[] = {
    {2025, {P(548), K(0x77)}, {P(548), "copydata NAVI_MAIN 1072 0102030405060708"}},
    {2026, {V(1, 1)}, {V(1, 1)}},
    {2027, {V(1, 2)}, {V(1, 2)}},
    {2028, {V(100, 1)}, {V(100, 1)}},
    {2029, {V(100, 2)}, {V(100, 2)}},
    {2030, {V(100, 3)}, {V(100, 3)}},
    {2031, {V(100, 4)}, {V(100, 4)}},
    {2032, {V(100, 5)}, {V(100, 5)}},
    {2033, {V(100, 11)}, {V(100, 11)}},
    {2034, {V(100, 10)}, {V(100, 10)}},
    {2035, {V(100, 13)}, {V(100, 13)}},
    {2036, {V(100, 17)}, {V(100, 17)}},
    {2037, {V(100, 18)}, {V(100, 18)}},
    {2038, {V(100, 19)}, {V(100, 19)}},
    {2039, {V(100, 20)}, {V(100, 20)}},
    {2040, {V(1, 1)}, {V(1, RUNS)}},
    {3025, {"io SetLCDPower 0", "post WAVE_SOUND 1254 3 0"}, {"io SetLCDPower 0", "post WAVE_SOUND 1254 3 0"}},
    {3026, {K(0x71)}, {K(0x71)}},
    {3027, {K(0x81)}, {K(0xB1)}},
    {3028, {K(0x82)}, {K(0xB0)}},
    {3029, {K(0x25)}, {K(0x25)}},
    {3030, {K(0x27)}, {K(0x27)}},
    {3031, {K(0x72)}, {K(0x72)}},
    {3032, {K(0x73)}, {K(0x73)}},
    {3033, {K(0x74)}, {K(0x74)}},
    {3034, {V(1, 1)}, {V(1, 1)}},
    {3035, {V(5, 1)}, {V(5, 1)}},
    {3036, {V(2, 1)}, {V(2, 1)}},
    {3037, {V(4, 1)}, {V(4, 1)}},
    {3038, {V(3, 1)}, {V(3, 1)}},
    {3039, {K(0x86)}, {K(0x86)}},
    {3040, {K(0x87)}, {K(0x87)}},
    {3041, {K(0x83)}, {K(0x83)}},
    {4025, {V(2, 1)}, {V(2, 1)}},
    {4026, {V(2, 2)}, {V(2, 2)}},
    {4027, {V(2, 7)}, {V(2, 7)}},
    {4028, {K(0xB1)}, {K(0xB1)}},
    {4029, {K(0xB0)}, {K(0xB0)}},
    {4030, {}, {K(0x69, 3), BEEP}},
    {4031, {}, {"copydata DMB_MAIN 4031 03000000"}},
    {4032, {V(2, 1)}, {V(2, RUNS)}},
    {5025, {V(3, 1)}, {V(3, 1)}},
    {5026, {V(3, 2)}, {V(3, 2)}},
    {5027, {}, {K(0x81), P(96)}},
    {5028, {}, {K(0x82), P(95)}},
    {5029, {}, {V(3, 6)}},
    {5030, {}, {K(0x69, 3), BEEP}},
    {5031, {}, {K(0x6A, 3)}},
    {5032, {V(3, 1)}, {V(3, RUNS)}},
    {6025, {V(4, 1)}, {V(4, 1)}},
    {6026, {V(4, RUNS)}, {V(4, RUNS)}},
    {6027, {}, {K(0x81), P(96)}},
    {6028, {}, {K(0x82), P(95)}},
    {6029, {}, {V(3, 6)}},
    {6030, {}, {K(0x69, 3), BEEP}},
    {6031, {V(4, 1)}, {K(0x86), V(4, RUNS)}},
    {7025, {K(0x87), P(21)}, {K(0x87), P(21)}},
    {7026, {}, {}},
    {7027, {V(16, 4)}, {V(16, 4)}},
    {7028, {V(16, 3)}, {V(16, 3)}},
    {7029, {SetInfo(101, 10), BEEP}, {SetInfo(101, 10), BEEP}},
    {7030, {SetInfo(410, 10), BEEP}, {SetInfo(410, 10), BEEP}},
    {7031, {K(0x7C)}, {K(0x7C)}},
    {7032, {V(16, 8)}, {V(16, 8)}},
    {7033, {V(18, 1)}, {V(18, 1)}},
    {7034, {V(18, 2)}, {V(18, 2)}},
    {7037, {V(6, 1)}, {V(6, 1)}},
    {7038, {V(6, 2)}, {V(6, 2)}},
    {7039, {V(12, 1)}, {V(12, 1)}},
    {7040, {V(12, 2)}, {V(12, 2)}},
    {7041, {V(13, 1)}, {V(13, 1)}},
    {7042, {V(13, 2)}, {V(13, 2)}},
    {7043, {V(5, 1)}, {V(5, 1)}},
    {7044, {V(5, 2)}, {V(5, 2)}},
    {7045, {V(10, 1)}, {V(10, 1)}},
    {7046, {V(10, 2)}, {V(10, 2)}},
};

class SendToCar : public DeviceFixture {
protected:
    // The voice prompt has to be open in both table tests, because the P lines are posted to it
    // even in the column without the addressed programs, as for 2025 and 7025.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        unit.AddWindow("VOICE_PROMPT");
    }

    // Called once before a loop over the rows is enough, since ResetWorld closes no windows.
    void StartAddressedPrograms()
    {
        for (const char* title : {"NAVI_MAIN", "DMB_MAIN", "AUDIO_PLAYER", "MOVIE_PLAYER"}) {
            unit.AddWindow(title);
        }
    }

    // A record as the kernel hands it over: the payload in a buffer of exactly cbData bytes
    // (so reading past it is caught), lpData null when cbData is 0.
    LRESULT Send(unsigned code, std::vector<std::uint8_t> payload)
    {
        // The buffer is freed when Send returns, so a command that needs its payload later has to
        // copy it. The test with the waiting destination depends on this: it takes the eight bytes
        // out long after both buffers are gone.
        std::unique_ptr<std::uint8_t[]> copy;
        COPYDATASTRUCT record{code, static_cast<DWORD>(payload.size()), nullptr};
        if (!payload.empty()) {
            copy = std::make_unique<std::uint8_t[]>(payload.size());
            std::memcpy(copy.get(), payload.data(), payload.size());
            record.lpData = copy.get();
        }
        // The result is 1 for handled, ignored and unknown commands alike, so it can't be used to
        // tell whether a command had an effect; the tests look at the trace and the log for that.
        return CSendToCar::MsgProcessing(frame, &record);
    }

    // Copies the int as it lies in memory, low byte first: 3 becomes 03 00 00 00, the form the
    // 4031 row expects in its copydata line, and -3 becomes FD FF FF FF.
    LRESULT SendValue(unsigned code, int value)
    {
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return Send(code, bytes);
    }

    // The destination command reads 8 bytes, so a 4-byte value would be refused as too short.
    // Commands that read no payload get the value 3 as well and must ignore it.
    LRESULT SendTableRecord(unsigned code)
    {
        if (code == 2025) {
            return Send(code, {1, 2, 3, 4, 5, 6, 7, 8});
        }
        return SendValue(code, 3);
    }

    // Rows change shared state, so each one needs a fresh start: 3025 toggles nLCDOn and expects
    // to switch off, and 2025 leaves a destination waiting when the navigation is away. The trace
    // and the log are emptied last, so nothing the reset itself causes counts for the row. With
    // level 8 and brightness 10 restored, the payload 3 gives 11 and 13, both limited to 10 in
    // rows 7029 and 7030.
    void ResetWorld()
    {
        UseRecord(DefaultRecord());
        Global.nLCDOn = 1;
        g_AutoGuideDestination = CAutoGuideDestination{};
        TakeTrace();
        TakeLog();
    }

    // Leaves out timer and sleep lines and empties the trace, so a second call in the same test
    // sees only later messages.
    Trace Sent() { return Only(TakeTrace(), {"send", "post", "copydata", "io"}); }
};

TEST_F(SendToCar, EveryCommandWithoutTheAddressedPrograms)
{
    for (const Row& row : ROWS) {
        ResetWorld();
        EXPECT_EQ(SendTableRecord(row.code), 1) << row.code;
        EXPECT_EQ(Sent(), row.without) << "command " << row.code;
    }
}

TEST_F(SendToCar, EveryCommandWithTheAddressedProgramsRunning)
{
    StartAddressedPrograms();
    for (const Row& row : ROWS) {
        ResetWorld();
        EXPECT_EQ(SendTableRecord(row.code), 1) << row.code;
        EXPECT_EQ(Sent(), row.with) << "command " << row.code;
    }
}

TEST_F(SendToCar, TheTableCoversEveryCommand)
{
    // The equal size and the search below work together. The search finds a command that has no
    // row; the size catches a row whose command was taken out of the table.
    EXPECT_EQ(std::size(ROWS), CarCommandTable().size());
    for (const CarCommand& command : CarCommandTable()) {
        EXPECT_TRUE(std::any_of(std::begin(ROWS), std::end(ROWS), [&](const Row& r) { return r.code == command.code; }))
            << command.code;
    }
}

TEST_F(SendToCar, EachRecordIsLoggedAndUnknownCodesDoNothing)
{
    // The whole log is compared, so an unknown code must give the general line and no second one.
    // A null record must also return 1 and not be read.
    EXPECT_EQ(Send(9999, {}), 1);
    EXPECT_EQ(TakeLog(), Trace{"CSendToCar::MsgProcessing -- dwData : 9999 -- lpData : 0 \r\n"});
    EXPECT_TRUE(unit.trace.empty());
    EXPECT_EQ(CSendToCar::MsgProcessing(frame, nullptr), 1);
}

TEST_F(SendToCar, EmptyAndShortPayloadsAreIgnoredWithALogLine)
{
    StartAddressedPrograms();
    for (const CarCommand& command : CarCommandTable()) {
        const DWORD needed = CarPayloadNeeded(command.action);
        // Starts with one empty payload and adds every length below the needed one: for 4 bytes
        // that makes lengths 0, 1, 2 and 3. A command that needs 0 bytes gets only the empty one,
        // because the loop doesn't run.
        std::vector<std::vector<std::uint8_t>> payloads = {{}};
        for (DWORD length = 1; length < needed; ++length) {
            payloads.emplace_back(length, 0x7F);
        }
        for (const auto& payload : payloads) {
            ResetWorld();
            const unsigned beforeLevel = g_CSharedInfo.usVolumeLevel;
            EXPECT_EQ(Send(command.code, payload), 1);
            if (needed == 0) {
                continue;  // no payload read: acts as usual (checked by the table)
            }
            EXPECT_EQ(Sent(), Trace{}) << command.code << " with " << payload.size() << " bytes";
            EXPECT_TRUE(LogContains("command " + std::to_string(command.code) + " ignored, payload of " +
                                    std::to_string(payload.size()) + " bytes (" + std::to_string(needed) +
                                    " needed)"))
                << command.code;
            EXPECT_EQ(g_CSharedInfo.usVolumeLevel, beforeLevel);
            EXPECT_FALSE(g_AutoGuideDestination.IsPending());
        }
    }
}

TEST_F(SendToCar, LongerPayloadsReadOnlyTheirStart)
{
    StartAddressedPrograms();
    ResetWorld();
    // The first four bytes give 5. If the trailing 9s were read, or the value taken from the end,
    // the key line would show another number.
    Send(4030, {5, 0, 0, 0, 9, 9, 9});
    EXPECT_EQ(Sent(), (Trace{K(0x69, 5), BEEP}));
    EXPECT_EQ(CSendToCar::LastValue(), 5);
}

TEST_F(SendToCar, MainVolumeDownToZeroBeepsThenMutesWhenThePostedRequestRuns)
{
    SetLevel(2);
    // 2 - 3 = -1 is what the log shows, but the posted request carries the limited value 0. A
    // negative level must not go out, since item 101 splits its parameter into a level and a mute
    // flag.
    SendValue(7029, -3);
    EXPECT_EQ(Sent(), (Trace{SetInfo(101, 0), BEEP}));
    EXPECT_TRUE(LogContains("STC_MAIN_VOLUME_CONTROL -- lpData : -3, nVolLevel : -1 \r\n"));
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 2);  // nothing changes before the request runs

    LRESULT result = -1;
    // Nothing delivers posted messages here, so the test hands the request to the server itself,
    // with the same item and value as in the trace above.
    server->OnRegisteredMessage(g_RegisteredMessages.SET_Wardkeep_INFO, 101, 0, result);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 0);
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
    const Trace trace = TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), BEEP), 1);  // the mute's own beep
    EXPECT_EQ(trace.back(), "settimer 40 500");
}

TEST_F(SendToCar, ExtremeValuesStayInRange)
{
    SendValue(7029, INT32_MIN);
    EXPECT_EQ(Sent(), (Trace{SetInfo(101, 0), BEEP}));
    // The sum must not wrap around in 32 bits. From level 8, INT32_MAX + 8 would turn negative and
    // come out as 0 where 10 is expected.
    SendValue(7029, INT32_MAX);
    EXPECT_EQ(Sent(), (Trace{SetInfo(101, 10), BEEP}));
    SendValue(7030, INT32_MIN);
    EXPECT_EQ(g_CSharedInfo.usUserBrightness, 0);
}

TEST_F(SendToCar, UserBrightnessIsLimitedAndStoredAtOnce)
{
    // 4 + 15 = 19 is limited to 10 and stored at once, so the next step starts from 10 and gives
    // 10 - 3 = 7. The main volume differs: there the record waits for the posted request.
    g_CSharedInfo.usUserBrightness = 4;
    SendValue(7030, 15);
    EXPECT_EQ(g_CSharedInfo.usUserBrightness, 10);
    EXPECT_EQ(Sent(), (Trace{SetInfo(410, 10), BEEP}));
    EXPECT_TRUE(LogContains("STC_BRIGHT_CONTROL -- lpData : 15, usUserBrightness : 10 \r\n"));
    SendValue(7030, -3);
    EXPECT_EQ(g_CSharedInfo.usUserBrightness, 7);
}

TEST_F(SendToCar, DmbVolumeWithDmbAndAudioRunningIsSentOnce)
{
    unit.AddWindow("DMB_MAIN");
    unit.AddWindow("AUDIO_PLAYER");
    SendValue(4030, -2);
    EXPECT_EQ(Sent(), (Trace{K(0x69, -2), BEEP}));
    EXPECT_TRUE(LogContains("STC_DMB_VOLUME_CONTROL -- lpData : -2 \r\n"));
}

TEST_F(SendToCar, ADestinationWaitsForTheNavigationAndALaterOneReplacesIt)
{
    Send(2025, {1, 1, 1, 1, 1, 1, 1, 1});
    Send(2025, {9, 8, 7, 6, 5, 4, 3, 2});
    ASSERT_TRUE(g_AutoGuideDestination.IsPending());
    const CAutoGuideDestination::Bytes expected = {9, 8, 7, 6, 5, 4, 3, 2};
    EXPECT_EQ(g_AutoGuideDestination.Take(), expected);
}

TEST_F(SendToCar, ADestinationWhileTheNavigationRunsIsSentAtOnceAndNothingWaits)
{
    unit.AddWindow("NAVI_MAIN");
    Send(2025, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_FALSE(g_AutoGuideDestination.IsPending());
}

TEST_F(SendToCar, TransmitterCommandsFollowItsState)
{
    // On and off use the same key, 0x87, which toggles. A command that asks for the state already
    // in force must therefore send nothing, or it would switch the transmitter the wrong way. The
    // prompts differ: 21 for on in the table, 22 for off.
    g_CSharedInfo.bFMTPowerEnable = 1;
    Send(7025, {});
    EXPECT_EQ(Sent(), Trace{});  // on already: nothing, no prompt
    Send(7026, {});
    EXPECT_EQ(Sent(), (Trace{K(0x87), P(22)}));
}

TEST_F(SendToCar, LcdToggleSwitchesBothWaysWithTheOnSound)
{
    // Both directions play sound 3, while the LCD item of SET_Wardkeep_INFO uses sound 4 for off.
    // The second call switches back because the first one stored the new state in nLCDOn.
    Send(3025, {});
    EXPECT_EQ(Global.nLCDOn, 0);
    Send(3025, {});
    EXPECT_EQ(Global.nLCDOn, 1);
    EXPECT_EQ(Sent(), (Trace{"io SetLCDPower 0", "post WAVE_SOUND 1254 3 0", "io SetLCDPower 1",
                             "post WAVE_SOUND 1254 3 0"}));
}

TEST_F(SendToCar, PlaySearchReadsTheValueEvenWhenTheAudioPlayerIsAway)
{
    // The value is read before the check for the player, so LastValue changes although nothing is
    // sent.
    SendValue(5031, 42);
    EXPECT_EQ(CSendToCar::LastValue(), 42);
    EXPECT_EQ(Sent(), Trace{});
}

}  // namespace
