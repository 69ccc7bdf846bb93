/*
 * Turns a settings record into the ordered text lines of a log dump, without printing them. The
 * integer fields come from a table that pairs each label with a reader function, and a tab helper
 * aligns their values; the frequencies are doubles and get their own loop. Each line carries a
 * colour number, by which DumpSharedInfo picks the trace function.
 */
#include "wardkeep/settings/SharedInfoDump.h"

#include "wardkeep/settings/TraceFormat.h"

#include <cstdio>

namespace {

// Captureless lambdas convert to this plain function pointer, and each returns its field as a
// long, so one table and one loop serve the fields whatever their integer type.
struct DumpField {
    const char* name;
    long (*value)(const CSharedInfo&);
};

// The order is the one engineers know from the unit's logs (bAutoVolumeControl appears twice).
const DumpField DUMP_FIELDS[] = {
    {"usVolumeLevel", [](const CSharedInfo& i) -> long { return i.usVolumeLevel; }},
    {"bMute", [](const CSharedInfo& i) -> long { return i.bMute; }},
    {"bMultiSound", [](const CSharedInfo& i) -> long { return i.bMultiSound; }},
    {"bAutoVolumeControl", [](const CSharedInfo& i) -> long { return i.bAutoVolumeControl; }},
    {"usAudioOutputSource", [](const CSharedInfo& i) -> long { return i.usAudioOutputSource; }},
    {"usAVInVolume", [](const CSharedInfo& i) -> long { return i.usAVInVolume; }},
    {"usScreenSaverType", [](const CSharedInfo& i) -> long { return i.usScreenSaverType; }},
    {"bDmbAutoScan", [](const CSharedInfo& i) -> long { return i.bDmbAutoScan; }},
    {"bCautionPopup", [](const CSharedInfo& i) -> long { return i.bCautionPopup; }},
    {"bAutoVolumeControl", [](const CSharedInfo& i) -> long { return i.bAutoVolumeControl; }},
    {"bParkinglineEnabled", [](const CSharedInfo& i) -> long { return i.bParkinglineEnabled; }},
    {"bFirstNavi", [](const CSharedInfo& i) -> long { return i.bFirstNavi; }},
    {"usFirstApplicationType", [](const CSharedInfo& i) -> long { return i.usFirstApplicationType; }},
    {"usLastApplicationMode", [](const CSharedInfo& i) -> long { return i.usLastApplicationMode; }},
    {"usBrightnessMode", [](const CSharedInfo& i) -> long { return i.usBrightnessMode; }},
    {"usUserBrightness", [](const CSharedInfo& i) -> long { return i.usUserBrightness; }},
    {"usDayBrightnessLevel", [](const CSharedInfo& i) -> long { return i.usDayBrightnessLevel; }},
    {"usNightBrightnessLevel", [](const CSharedInfo& i) -> long { return i.usNightBrightnessLevel; }},
    {"nAM_Brightness", [](const CSharedInfo& i) -> long { return i.nAM_Brightness; }},
    {"nPM_Brightness", [](const CSharedInfo& i) -> long { return i.nPM_Brightness; }},
    {"bFMTPowerEnable", [](const CSharedInfo& i) -> long { return i.bFMTPowerEnable; }},
    {"usFMTPresetNumber", [](const CSharedInfo& i) -> long { return i.usFMTPresetNumber; }},
};

// Tabs that bring the "- " of every line to column 32 (tab stops of 8), as in
// "usVolumeLevel\t\t\t- 8".
std::string TabsAfter(const std::string& name)
{
    std::size_t column = name.size();
    std::string tabs;
    // The body runs at least once, so even a name of 32 characters or more is parted from its
    // value by a tab.
    do {
        tabs += '\t';
        // Moves to the next tab stop: usVolumeLevel has 13 characters, so the column goes 13, 16,
        // 24, 32 and three tabs result.
        column = (column / 8 + 1) * 8;
    } while (column < 32);
    return tabs;
}

}  // namespace

std::vector<SharedInfoDumpLine> SharedInfoDumpLines(const CSharedInfo& info)
{
    const std::string separator(54, '-');
    std::vector<SharedInfoDumpLine> lines;
    lines.push_back({TRACE_GREEN, separator});
    for (const DumpField& field : DUMP_FIELDS) {
        std::string name(field.name);
        lines.push_back({TRACE_GREEN, name + TabsAfter(name) + "- " + std::to_string(field.value(info))});
    }
    for (int i = 0; i < FMT_PRESET_COUNT; ++i) {
        char text[512];  // room for any double printed with %f
        // This text brings its own line end because the plain trace adds none, while the colour
        // trace frames its lines with one.
        std::snprintf(text, sizeof text, "dbFrequency_%d\t\t\t-\t%f \r\n", i, info.dbFrequency[i]);
        lines.push_back({0, text});
    }
    lines.push_back({TRACE_GREEN, separator});
    return lines;
}
