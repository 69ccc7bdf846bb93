// The device I/O library, the wave-out volume and the GPS port, called by real unit programs:
// the kernel's one hardware state changes, and every call but the GPS polls is traced.
#include "DeviceUnitFixture.h"

class HardwareTest : public DeviceUnitFixture {};

TEST_F(HardwareTest, DeviceCallsChangeTheKernelsStateAndAreTraced)
{
    addProgram("\\ResidentFlash\\Wardkeep.exe");
    powerUp();
    // These values are set before the program starts because it only reads them; they come back in
    // its log and in the Get events below.
    devices->hardware().SetRearCamera(1);
    devices->hardware().SetBootloaderVersion(5);
    devices->hardware().SetSdWriteProtect(1);
    start("\\ResidentFlash\\Wardkeep.exe", "devices");

    EXPECT_EQ(logOf("Wardkeep.exe"),
              (Rows{"wave volume rc 0 0x8888CCCC", "boot loader 5", "rear cam 1", "sd protect 1"}));
    // The whole list is compared, so a missing, extra or reordered call fails the test.
    EXPECT_EQ(events("io "), (Rows{"io Wardkeep.exe SetBrightness 7",
                                    "io Wardkeep.exe SetLCDPower 0",
                                    "io Wardkeep.exe SetRemocon 0",
                                    "io Wardkeep.exe SetAudioSource 19",
                                    "io Wardkeep.exe SetAVIN 1",
                                    "io Wardkeep.exe SetAVINSize 10 20 790 470",
                                    "io Wardkeep.exe SetAVINVolume 100",
                                    "io Wardkeep.exe SetFMTPower 1",
                                    "io Wardkeep.exe SetFMTFrequency 107.9",
                                    "io Wardkeep.exe SetBootingDone",
                                    "io Wardkeep.exe CalibrateTouch",
                                    "io Wardkeep.exe waveOutSetVolume 0x8888CCCC",
                                    "io Wardkeep.exe waveOutGetVolume -> 0x8888CCCC",
                                    "io Wardkeep.exe GetBootloaderVersion -> 5",
                                    "io Wardkeep.exe GetRearCamStatus -> 1",
                                    "io Wardkeep.exe GetSDWriteProectStatus -> 1"}));
    struct Field {
        const char* name;
        const char* value;
    };
    // Fields have their own notation: the audio source traced as 19 is 0x13 here (16 + 3), and the
    // rectangle takes commas where the trace has spaces.
    for (const Field& f : {Field{"brightness", "7"}, Field{"lcd", "0"}, Field{"remocon", "0"},
                           Field{"audiosource", "0x13"}, Field{"avin", "1"}, Field{"avinrect", "10,20,790,470"},
                           Field{"avinvolume", "100"}, Field{"fmtpower", "1"}, Field{"fmtfreq", "107.9"},
                           Field{"wavevolume", "0x8888CCCC"}, Field{"bootingdone", "1"}, Field{"calibrations", "1"},
                           Field{"rearcam", "1"}, Field{"resets", "0"}}) {
        const unit::DeviceFieldCheck check = devices->checkDeviceField(f.name, f.value);
        EXPECT_TRUE(check.known && check.valid && check.matches) << f.name << " is " << check.actual;
    }
    EXPECT_FALSE(devices->remoteEnabled()) << "SetRemocon(0) turns the remote receiver off";
}

TEST_F(HardwareTest, GpsPortAnswersFromTheVehicleStateWithoutTracingPolls)
{
    addProgram("\\ResidentFlash\\Homedeck.exe");
    powerUp();
    devices->hardware().SetVehicleSpeedKmh(100, true);
    start("\\ResidentFlash\\Homedeck.exe", "gps");
    const Rows seen = logOf("Homedeck.exe");
    // The count is asserted first because the rows are then read by index.
    ASSERT_EQ(seen.size(), 7u);
    // 100 km/h is about 53.996 knots. Were that cut to 53.9, the program would get back 53.9 x
    // 1.852 = 99.8 and the row would not start with 100.0.
    EXPECT_EQ(seen[0].rfind("speed 100.0", 0), 0u) << seen[0] << ": knots x 1.852 is not below the speed";
    EXPECT_NE(seen[0].find("8 bytes"), std::string::npos);
    EXPECT_EQ(seen[1], "status ok 1 0x2 fix 1");
    // The speed is read into exactly 8 bytes; a smaller or a larger buffer fails with 87,
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(seen[2], "speed into 4 bytes failed 87");
    EXPECT_EQ(seen[3], "speed into 16 bytes failed 87");
    // An unknown control code returns 0 with error 50, ERROR_NOT_SUPPORTED.
    EXPECT_EQ(seen[4], "unknown code 0 50");
    EXPECT_EQ(seen[5], "close 1");
    // Error 6 is ERROR_INVALID_HANDLE: the handle is no longer valid once closed.
    EXPECT_EQ(seen[6], "after close failed 6");
    EXPECT_TRUE(events("io Homedeck.exe").empty());
}

TEST_F(HardwareTest, OnlyTheConfiguredPortExists)
{
    addProgram("\\ResidentFlash\\Homedeck.exe");
    powerUp();
    start("\\ResidentFlash\\Homedeck.exe", "gps COM8:");
    // Error 2 is ERROR_FILE_NOT_FOUND, as for a missing file.
    EXPECT_EQ(logOf("Homedeck.exe"), (Rows{"open COM8: failed 2"}));
    // logOf reads everything kept since the fixture was set up, so without this the failed open
    // would still be row 0 and shift the rows checked below.
    log.clear();
    // The port moves while the kernel is running, with no new powerUp, and the program then opens
    // it with its name in lower case.
    devices->hardware().SetGpsPort(8);
    devices->hardware().SetVehicleSpeedKmh(0, false);
    start("\\ResidentFlash\\Homedeck.exe", "gps com8:");
    const Rows seen = logOf("Homedeck.exe");
    ASSERT_GE(seen.size(), 2u);
    // With false as the second argument above, the status call still succeeds, but its value is
    // 0x0 instead of 0x2 and the fix is 0.
    EXPECT_EQ(seen[1], "status ok 1 0x0 fix 0");
}
