// The model table: which head-unit models this Homedeck build knows, and the profile each one
// gets (model class, voice recognition, navigation build, navigation manual, marker file).
// Pure decision; reading the registry and creating the marker files is CModelProfile's job.
#pragma once

#include <ce/wintypes.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

struct ModelLine {
    std::array<const char*, 3> names;  // unused slots are null
    short nModelClass;
    bool bSetsVoiceModel;   // the line turns voice recognition on; other lines leave it unchanged
    const char* naviExe;    // navigation executable (APP_NAVI)
    const char* naviManual; // navigation manual (APP_NAVI_MANUAL)
    const char* markerFile; // empty marker file created in the root folder
    const char* traceText;  // printed exactly as it stands, also where it names another model
};

// The profile a model name yields.
struct ModelDecision {
    short nModelClass = 0;
    int bVoiceModel = 0;
    const char* naviExe = nullptr;
    const char* naviManual = nullptr;
    std::vector<const ModelLine*> matched;  // in table order
};

class CModelTable {
public:
    static std::span<const ModelLine> Lines();

    // Names are compared without regard to case.
    static bool Matches(const ModelLine& line, std::string_view modelName);

    // Walks every line in order and independently (a later match overrides an earlier one),
    // starting from the defaults: class 0, no voice, build A, 2D manual.
    static ModelDecision Decide(std::string_view modelName);

    // A registry string read into `size` bytes is terminated after the bytes returned, but
    // always inside the buffer: a value that fills the buffer loses its last byte rather than
    // writing past the end.
    static void TerminateName(char* buffer, std::size_t size, DWORD bytesReturned);
};
