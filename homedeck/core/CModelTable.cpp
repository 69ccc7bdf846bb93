/*
 * Looks a model name up in a fixed table and collects the resulting profile. Decide starts from
 * defaults, tests each line with Matches and copies the matching line's values over them. The
 * comparison covers the whole name, so every variant with a suffix needs its own slot.
 */
#include "core/CModelTable.h"

#include "common/AppTypes.h"

namespace {

constexpr char kMarker2D[] = "\\2DM";
constexpr char kMarker3D[] = "\\3DM";

constexpr ModelLine kModelLines[] = {
    {{"ZA1100", "ZA1100S", nullptr}, 0, false, APP_NAVI_EXE_BUILD_A, APP_NAVI_MANUAL_2D_FILE, kMarker2D,
     "\r\n [ ModelName : ZA1100 ] \r\n"},
    {{"ZA2200", "ZA2200S", nullptr}, 0, false, APP_NAVI_EXE_BUILD_A, APP_NAVI_MANUAL_2D_FILE, kMarker2D,
     "\r\n [ ModelName : YC100 ] \r\n"},
    {{"YC300S", nullptr, nullptr}, 1, false, APP_NAVI_EXE_BUILD_A, APP_NAVI_MANUAL_2D_FILE, kMarker2D,
     "\r\n [ ModelName : YC100S ] \r\n"},
    {{"ZA3300", "ZA3300S", "ZA3300T"}, 2, false, APP_NAVI_EXE_BUILD_B, APP_NAVI_MANUAL_3D_FILE, kMarker3D,
     "\r\n [ ModelName : WE500 ] \r\n"},
    {{"ZA4400XR", "ZA5500XR", nullptr}, 2, false, APP_NAVI_EXE_BUILD_D, APP_NAVI_MANUAL_3D_FILE, kMarker3D,
     "\r\n [ ModelName : WE500 ] \r\n"},
    {{"WE900QL", nullptr, nullptr}, 3, true, APP_NAVI_EXE_BUILD_C, APP_NAVI_MANUAL_3D_FILE, kMarker3D,
     "\r\n [ ModelName : WE500QL ] \r\n"},
};

char FoldCase(char c)
{
    // Folds ASCII letters alone and so does not depend on the locale; other bytes must match
    // exactly.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Without the length test, the loop could read past the end of a shorter b, and "ZA1100" would
    // match "ZA1100S".
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::span<const ModelLine> CModelTable::Lines()
{
    return kModelLines;
}

bool CModelTable::Matches(const ModelLine& line, std::string_view modelName)
{
    for (const char* name : line.names) {
        // The null test must come first, because a string_view cannot be built from a null
        // pointer.
        if (name != nullptr && EqualIgnoringCase(name, modelName))
            return true;
    }
    return false;
}

ModelDecision CModelTable::Decide(std::string_view modelName)
{
    ModelDecision decision;
    decision.naviExe = APP_NAVI_EXE_BUILD_A;
    decision.naviManual = APP_NAVI_MANUAL_2D_FILE;
    for (const ModelLine& line : kModelLines) {
        if (!Matches(line, modelName))
            continue;
        // For example, "we900ql" matches the last line alone and gets class 3, voice 1, build C
        // and the 3D manual.
        decision.nModelClass = line.nModelClass;
        if (line.bSetsVoiceModel)
            decision.bVoiceModel = 1;
        decision.naviExe = line.naviExe;
        decision.naviManual = line.naviManual;
        decision.matched.push_back(&line);
    }
    return decision;
}

void CModelTable::TerminateName(char* buffer, std::size_t size, DWORD bytesReturned)
{
    if (size == 0)
        return;
    // With a 256-byte buffer, 7 returned bytes put the terminator at index 7, while 256 or more
    // put it at index 255.
    const std::size_t end = bytesReturned < size ? bytesReturned : size - 1;
    buffer[end] = '\0';
}
