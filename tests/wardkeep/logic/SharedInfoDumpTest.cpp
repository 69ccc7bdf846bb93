// The debug-log dump of the settings record and the colour trace framing.
#include "support/RecordBytes.h"
#include "wardkeep/settings/SharedInfoDump.h"
#include "wardkeep/settings/TraceFormat.h"

#include <gtest/gtest.h>

#include <cstdarg>

namespace {

// Checks the text that the settings dump and the colour trace produce, without writing to a log.
// The dump tests compare lines with their colours and order, then try a frequency with hundreds of
// digits. The trace tests go through Format, which supplies the argument list, and check the frame
// around the text and the cut at the buffer's size.
TEST(SharedInfoDump, LinesInOrderWithTheirColours)
{
    CSharedInfo info = DefaultRecord();
    // Volume 4 and PM hour 11 differ from the defaults 8 and 7, so the dump has to read them from
    // the record it is given.
    info.usVolumeLevel = 4;
    info.nPM_Brightness = 11;
    std::vector<SharedInfoDumpLine> lines = SharedInfoDumpLines(info);

    const std::string separator(54, '-');
    // Colour 32 lines carry no line end, while the frequency lines have colour 0 and bring their
    // own "\r\n".
    const std::vector<std::pair<int, std::string>> expected = {
        {32, separator},
        {32, "usVolumeLevel\t\t\t- 4"},
        {32, "bMute\t\t\t\t- 0"},
        {32, "bMultiSound\t\t\t- 1"},
        {32, "bAutoVolumeControl\t\t- 0"},
        {32, "usAudioOutputSource\t\t- 2"},
        {32, "usAVInVolume\t\t\t- 100"},
        {32, "usScreenSaverType\t\t- 0"},
        {32, "bDmbAutoScan\t\t\t- 1"},
        {32, "bCautionPopup\t\t\t- 1"},
        {32, "bAutoVolumeControl\t\t- 0"},
        {32, "bParkinglineEnabled\t\t- 1"},
        {32, "bFirstNavi\t\t\t- 0"},
        {32, "usFirstApplicationType\t\t- 1"},
        {32, "usLastApplicationMode\t\t- 0"},
        {32, "usBrightnessMode\t\t- 2"},
        {32, "usUserBrightness\t\t- 10"},
        {32, "usDayBrightnessLevel\t\t- 10"},
        {32, "usNightBrightnessLevel\t\t- 5"},
        {32, "nAM_Brightness\t\t\t- 8"},
        {32, "nPM_Brightness\t\t\t- 11"},
        {32, "bFMTPowerEnable\t\t\t- 0"},
        {32, "usFMTPresetNumber\t\t- 3"},
        {0, "dbFrequency_0\t\t\t-\t87.500000 \r\n"},
        {0, "dbFrequency_1\t\t\t-\t89.500000 \r\n"},
        {0, "dbFrequency_2\t\t\t-\t92.900000 \r\n"},
        {0, "dbFrequency_3\t\t\t-\t98.900000 \r\n"},
        {0, "dbFrequency_4\t\t\t-\t104.900000 \r\n"},
        {0, "dbFrequency_5\t\t\t-\t108.000000 \r\n"},
        {32, separator},
    };
    // Must stop the test on a mismatch, because the loop runs over lines and would read past the
    // end of a shorter expected list.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].colour, expected[i].first) << "line " << i;
        EXPECT_EQ(lines[i].text, expected[i].second) << "line " << i;
    }
}

TEST(SharedInfoDump, HugeFrequencyIsPrintedWithoutOverrun)
{
    CSharedInfo info = DefaultRecord();
    // Printed with %f this value has 309 digits before the decimal point.
    info.dbFrequency[0] = 1e308;
    std::vector<SharedInfoDumpLine> lines = SharedInfoDumpLines(info);
    // Index 23 is the first frequency line, after the separator and 22 settings. rfind from
    // position 0 tests the start of the line only, since the later digits of 1e308 are not zeros.
    EXPECT_EQ(lines[23].text.rfind("dbFrequency_0\t\t\t-\t1000000", 0), 0u);
}

// Turns a printf-style call into the va_list that FormatColorTraceText takes. The text is kept in
// a variable so that va_end runs before the return.
std::string Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = FormatColorTraceText(format, args);
    va_end(args);
    return text;
}

TEST(ColorTrace, FramesTheTextWithTheColourEscape)
{
    EXPECT_EQ(FrameColorTrace(TRACE_RED, Format("Copy Failed !!")), "\x1b[31m [QRM] Copy Failed !! \x1b[0m\r\n");
    EXPECT_EQ(FrameColorTrace(TRACE_GREEN, Format("AudioOutput(%x) :: %s", 0x23, "AO")),
              "\x1b[32m [QRM] AudioOutput(23) :: AO \x1b[0m\r\n");
}

TEST(ColorTrace, LongTextIsCutToTheBuffer)
{
    // The length must stay above COLOR_TRACE_BUFFER - 1, or nothing would be cut. The missing
    // character is the place of the closing zero.
    std::string longText(2000, 'x');
    std::string text = Format("%s", longText.c_str());
    EXPECT_EQ(text.size(), COLOR_TRACE_BUFFER - 1);
}

}  // namespace
