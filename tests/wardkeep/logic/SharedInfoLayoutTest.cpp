// The file image of the settings record, byte for byte (field offsets are also proven at
// compile time in CSharedInfo.h).
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

// The defaults of a fresh unit as they lie in \DataStorage\SConfig.cfg.
const RecordBytes DEFAULT_IMAGE = {
    0x08, 0x00,              // usVolumeLevel 8
    0x00,                    // bMute
    0x01,                    // bMultiSound
    0x00,                    // bAutoVolumeControl
    0x00,                    // reserved
    0x02, 0x00,              // usAudioOutputSource 2
    0x64, 0x00,              // usAVInVolume 100
    0x00,                    // bFirstNavi
    0x00,                    // reserved
    0x01, 0x00,              // usFirstApplicationType 1
    0x00, 0x00,              // usLastApplicationMode 0
    0x02, 0x00,              // usBrightnessMode 2
    0x0A, 0x00,              // usUserBrightness 10
    0x0A, 0x00,              // usDayBrightnessLevel 10
    0x05, 0x00,              // usNightBrightnessLevel 5
    0x08, 0x00, 0x00, 0x00,  // nAM_Brightness 8
    0x07, 0x00, 0x00, 0x00,  // nPM_Brightness 7
    0x00,                    // bFMTPowerEnable
    0x00,                    // reserved
    0x03, 0x00,              // usFMTPresetNumber 3
    0x00, 0x00, 0x00, 0x00,  // reserved
    0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x55, 0x40,  // 87.5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x56, 0x40,  // 89.5
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x39, 0x57, 0x40,  // 92.9
    0x9A, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x58, 0x40,  // 98.9
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x39, 0x5A, 0x40,  // 104.9
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5B, 0x40,  // 108.0
    0x00, 0x00,              // usScreenSaverType 0
    0x01,                    // bDmbAutoScan
    0x01,                    // bCautionPopup
    0x01,                    // bParkinglineEnabled
    0x00, 0x00, 0x00,        // reserved
};

TEST(SharedInfoLayout, DefaultRecordIsTheKnownFileImage)
{
    EXPECT_EQ(BytesOf(DefaultRecord()), DEFAULT_IMAGE);
}

TEST(SharedInfoLayout, MultiByteFieldsAreLittleEndian)
{
    CSharedInfo info{};
    info.usAVInVolume = 0x1234;
    info.nPM_Brightness = -2;
    info.dbFrequency[5] = 108.0;
    RecordBytes bytes = BytesOf(info);
    EXPECT_EQ(bytes[8], 0x34);
    EXPECT_EQ(bytes[9], 0x12);
    // -2 = 0xFFFFFFFE, lowest byte first.
    EXPECT_EQ(bytes[28], 0xFE);
    for (int i = 29; i < 32; ++i) {
        EXPECT_EQ(bytes[i], 0xFF) << "byte " << i;
    }
    // 108.0 = 0x405B000000000000, low word first.
    EXPECT_EQ(bytes[80 + 6], 0x5B);
    EXPECT_EQ(bytes[80 + 7], 0x40);
}
}  // namespace
