/*
 * Exercises the simulated hardware through the calls a program makes, each of which returns its
 * trace line and changes state that CheckField, Field or a getter then reads back. Setters without
 * a program name, such as SetRearCamera, arrange the state that queries report. The tests also pin
 * what PowerOn resets, which buffer sizes the GPS requests accept and how expected field texts are
 * compared. Each test builds its own HardwareState, so nothing carries over between them.
 */
#include <devices/HardwareState.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using unit::HardwareState;

namespace {

TEST(HardwareState, EveryCallUpdatesTheStateAndTracesItself)
{
    HardwareState hw;
    struct Case {
        std::function<std::string(HardwareState&)> call;
        const char* trace;
        const char* field;
        const char* value;
    };
    // The rows run in order on one shared state, and each is checked right after its call, so the
    // second fmtfreq row also shows that 88.0 replaces 107.9. Trace and field may format a value
    // differently: 16 | 0x23 is 0x33, traced as decimal 51 but held as "0x33", and 88.0 is traced
    // as "88".
    const Case cases[] = {
        {[](HardwareState& h) { return h.SetFMTFrequency("Wardkeep.exe", 107.9); },
         "io Wardkeep.exe SetFMTFrequency 107.9", "fmtfreq", "107.9"},
        {[](HardwareState& h) { return h.SetFMTFrequency("Wardkeep.exe", 88.0); },
         "io Wardkeep.exe SetFMTFrequency 88", "fmtfreq", "88.0"},
        {[](HardwareState& h) { return h.SetFMTPower("Wardkeep.exe", 1); }, "io Wardkeep.exe SetFMTPower 1",
         "fmtpower", "1"},
        {[](HardwareState& h) { return h.SetBrightness("Wardkeep.exe", 7); }, "io Wardkeep.exe SetBrightness 7",
         "brightness", "7"},
        {[](HardwareState& h) { return h.SetLCDPower("Wardkeep.exe", 0); }, "io Wardkeep.exe SetLCDPower 0", "lcd",
         "0"},
        {[](HardwareState& h) { return h.SetRemocon("Wardkeep.exe", 0); }, "io Wardkeep.exe SetRemocon 0", "remocon",
         "0"},
        {[](HardwareState& h) { return h.SetAudioSource("Wardkeep.exe", 16 | 0x23); },
         "io Wardkeep.exe SetAudioSource 51", "audiosource", "0x33"},
        {[](HardwareState& h) { return h.SetAVIN("Wardkeep.exe", 1); }, "io Wardkeep.exe SetAVIN 1", "avin", "1"},
        {[](HardwareState& h) { return h.SetAVINSize("Wardkeep.exe", 0, 40, 800, 440); },
         "io Wardkeep.exe SetAVINSize 0 40 800 440", "avinrect", "0,40,800,440"},
        {[](HardwareState& h) { return h.SetAVINVolume("Wardkeep.exe", 100); }, "io Wardkeep.exe SetAVINVolume 100",
         "avinvolume", "100"},
        {[](HardwareState& h) { return h.SetBootingDone("Wardkeep.exe"); }, "io Wardkeep.exe SetBootingDone",
         "bootingdone", "1"},
        {[](HardwareState& h) { return h.ResetSystem("Wardkeep.exe"); }, "io Wardkeep.exe ResetSystem", "resets", "1"},
        {[](HardwareState& h) { return h.CalibrateTouch("Wardkeep.exe"); }, "io Wardkeep.exe CalibrateTouch",
         "calibrations", "1"},
        {[](HardwareState& h) { return h.waveOutSetVolume("Wardkeep.exe", 0x8888CCCCu); },
         "io Wardkeep.exe waveOutSetVolume 0x8888CCCC", "wavevolume", "0x8888CCCC"},
    };
    for (const Case& c : cases) {
        // The call has to come first, because the field check below reads the state it leaves
        // behind.
        EXPECT_EQ(c.call(hw), c.trace);
        const auto check = hw.CheckField(c.field, c.value);
        EXPECT_TRUE(check.known && check.valid && check.matches) << c.trace << ": " << c.field << " is " << check.actual;
    }
}

TEST(HardwareState, QueriesAnswerFromTheState)
{
    HardwareState hw;
    hw.SetRearCamera(1);
    hw.SetBootloaderVersion(3);
    hw.SetSdWriteProtect(1);
    // Starts at a value no query here returns, so a 1 afterwards must have been written by the
    // call.
    int result = -1;
    EXPECT_EQ(hw.GetRearCamStatus("Homedeck.exe", &result), "io Homedeck.exe GetRearCamStatus -> 1");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(hw.GetSDWriteProectStatus("Wardkeep.exe", &result), "io Wardkeep.exe GetSDWriteProectStatus -> 1");
    EXPECT_EQ(result, 1);
    char version[20];
    // With the buffer full of 'X', the comparison with "3" succeeds only if the call also writes
    // the terminating NUL.
    std::memset(version, 'X', sizeof version);
    EXPECT_EQ(hw.GetBootloaderVersion("Wardkeep.exe", version), "io Wardkeep.exe GetBootloaderVersion -> 3");
    EXPECT_STREQ(version, "3");
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression. The text takes 11 characters plus the NUL, 12 of the 20
    // bytes.
    hw.SetBootloaderVersion(-2147483647 - 1);
    hw.GetBootloaderVersion("Wardkeep.exe", version);
    EXPECT_STREQ(version, "-2147483648") << "the longest number still fits the 20 bytes";
    EXPECT_NO_FATAL_FAILURE(hw.GetBootloaderVersion("Wardkeep.exe", nullptr));
    DWORD volume = 0;
    hw.waveOutSetVolume("Wardkeep.exe", 0x12345678u);
    EXPECT_EQ(hw.waveOutGetVolume("Homedeck.exe", &volume), "io Homedeck.exe waveOutGetVolume -> 0x12345678");
    EXPECT_EQ(volume, 0x12345678u);
}

TEST(HardwareState, PowerOnRestoresTheHardwareButKeepsCountsAndConfiguration)
{
    HardwareState hw;
    EXPECT_EQ(hw.Remocon(), 1);
    EXPECT_EQ(hw.LcdPower(), 1);
    EXPECT_EQ(hw.RearCam(), 0);
    hw.SetRemocon("Wardkeep.exe", 0);
    hw.SetLCDPower("Wardkeep.exe", 0);
    hw.SetBootingDone("Wardkeep.exe");
    hw.ResetSystem("Wardkeep.exe");
    hw.CalibrateTouch("Wardkeep.exe");
    // The camera input and the GPS port are configuration, so unlike the remocon, LCD and booting
    // values they must come through PowerOn unchanged.
    hw.SetRearCamera(1);
    hw.SetGpsPort(3);
    hw.PowerOn();
    EXPECT_EQ(hw.Remocon(), 1);
    EXPECT_EQ(hw.LcdPower(), 1);
    EXPECT_EQ(hw.BootingDone(), 0);
    EXPECT_EQ(hw.Resets(), 1);
    EXPECT_EQ(hw.Calibrations(), 1);
    EXPECT_EQ(hw.RearCam(), 1);
    EXPECT_EQ(hw.GpsDeviceName(), "COM3:");
}

TEST(HardwareState, GpsPortAnswersBothRequestsWithExactSizesOnly)
{
    HardwareState hw;
    hw.SetGpsState(32.4, 0x3);
    // No port was set in this test, so this is the default name. The next line shows that the
    // comparison ignores case.
    EXPECT_EQ(hw.GpsDeviceName(), "COM7:");
    EXPECT_TRUE(hw.IsGpsDevice("com7:"));
    EXPECT_FALSE(hw.IsGpsDevice("COM6:"));

    double knots = 0;
    DWORD status = 0, returned = 99;
    EXPECT_EQ(hw.GpsIoControl(unit::kIoctlGpsGroundSpeed, &knots, 8, &returned), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(knots, 32.4);
    EXPECT_EQ(returned, 8u);
    EXPECT_EQ(hw.GpsIoControl(unit::kIoctlGpsReceiverStatus, &status, 4, &returned), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(status, 3u);
    EXPECT_EQ(returned, 4u);

    char buffer[16];
    struct Case {
        DWORD code;
        void* out;
        DWORD size;
        DWORD error;
    };
    // A known request with a null buffer or any size other than its exact one (8 bytes for the
    // speed, 4 for the status) is an invalid parameter, even when the buffer is larger. An unknown
    // code is unsupported although its buffer is usable.
    const Case failures[] = {
        {unit::kIoctlGpsGroundSpeed, buffer, 4, ERROR_INVALID_PARAMETER},
        {unit::kIoctlGpsGroundSpeed, buffer, 16, ERROR_INVALID_PARAMETER},
        {unit::kIoctlGpsGroundSpeed, nullptr, 8, ERROR_INVALID_PARAMETER},
        {unit::kIoctlGpsReceiverStatus, buffer, 8, ERROR_INVALID_PARAMETER},
        {unit::kIoctlGpsReceiverStatus, buffer, 0, ERROR_INVALID_PARAMETER},
        {0x1B2054, buffer, 8, ERROR_NOT_SUPPORTED},
        {0, buffer, 4, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : failures) {
        // Set to a nonzero value before each call, so the 0 expected below proves that a failing
        // request clears the count itself.
        returned = 99;
        EXPECT_EQ(hw.GpsIoControl(c.code, c.out, c.size, &returned), c.error) << std::hex << c.code << " " << c.size;
        EXPECT_EQ(returned, 0u);
    }
}

TEST(HardwareState, VehicleSpeedNeverReadsBelowTheKmhGiven)
{
    HardwareState hw;
    // Converting to knots and back must not lose a fraction, or a reader that truncates would show
    // one km/h less. For 60 km/h, 32.39 knots would give 59.99 and fail the lower bound, while
    // 32.4 would give 60.005 and fail the upper one.
    for (int kmh = 0; kmh <= 250; ++kmh) {
        hw.SetVehicleSpeedKmh(kmh, true);
        EXPECT_GE(hw.GpsKnots() * 1.852, kmh) << kmh;
        EXPECT_LT(hw.GpsKnots() * 1.852, kmh + 1e-9) << kmh;
        EXPECT_EQ(hw.GpsStatus() & unit::kGpsStatusFix, unit::kGpsStatusFix);
    }
    // Without a fix the whole status is zero, not just the fix bits.
    hw.SetVehicleSpeedKmh(60, false);
    EXPECT_EQ(hw.GpsStatus(), 0u);
}

TEST(HardwareState, FieldChecksCompareNumerically)
{
    HardwareState hw;
    hw.SetFMTFrequency("Wardkeep.exe", 107.9);
    hw.SetAVINSize("Wardkeep.exe", -1, 0, 800, 480);
    struct Case {
        const char* field;
        const char* expected;
        // The three answers build on each other: the field exists, the expected text parses for
        // it, and the values agree. A row with an earlier false has false in the later ones too.
        bool known, valid, matches;
    };
    // Frequencies match within a small tolerance: 107.9005 is 0.0005 away and passes, 107.902 is
    // 0.002 away and does not. Brightness, wavevolume and resets are never set here, so their rows
    // compare against the initial values 10, 0xFFFFFFFF and 0. A rectangle needs all four numbers
    // to be valid.
    const Case cases[] = {
        {"fmtfreq", "107.9", true, true, true},     {"fmtfreq", "107.9005", true, true, true},
        {"fmtfreq", "107.902", true, true, false},  {"FMTFREQ", "107.90", true, true, true},
        {"brightness", "10", true, true, true},     {"brightness", "0xA", true, true, true},
        {"brightness", "10.0", true, true, true},   {"brightness", "9", true, true, false},
        {"brightness", "ten", true, false, false},  {"avinrect", "-1,0,800,480", true, true, true},
        {"avinrect", "0,0,800,480", true, true, false}, {"avinrect", "0,0,800", true, false, false},
        {"wavevolume", "0xFFFFFFFF", true, true, true}, {"wavevolume", "4294967295", true, true, true},
        {"resets", "-0", true, true, true},         {"speed", "1", false, false, false},
    };
    for (const Case& c : cases) {
        const auto check = hw.CheckField(c.field, c.expected);
        EXPECT_EQ(check.known, c.known) << c.field << " " << c.expected;
        EXPECT_EQ(check.valid, c.valid) << c.field << " " << c.expected;
        EXPECT_EQ(check.matches, c.matches) << c.field << " " << c.expected;
    }
    EXPECT_EQ(hw.Field("avinrect"), "-1,0,800,480");
    EXPECT_EQ(hw.Field("fmtfreq"), "107.9");
}

}  // namespace
