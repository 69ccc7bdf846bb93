/*
 * Checks CModelTable at three levels. One parameterised suite sends whole names through Decide and
 * compares the profile that comes back, a plain test probes single table lines with Matches, and a
 * second parameterised suite calls TerminateName with byte counts below, at and beyond the buffer
 * size. In the first suite a null marker switches a case from comparing the matched line to
 * requiring that no line matched.
 */
#include "core/CModelTable.h"

#include "common/AppTypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// One input name with the profile expected for it. The marker decides whether trace is read at
// all, so the two are either both set or both null.
struct ModelCase {
    const char* name;
    short nModelClass;
    int bVoiceModel;
    const char* naviExe;
    const char* naviManual;
    const char* marker;  // null: no marker file
    const char* trace;   // null: no trace text
};

const char* const k2D = APP_NAVI_MANUAL_2D_FILE;
const char* const k3D = APP_NAVI_MANUAL_3D_FILE;

// Spellings such as za2200s and Za5500xR pin down that letter case is ignored. ZA330, the name
// with a trailing blank and WE900QLX pin down that neither a shortened nor an extended name
// matches.
const ModelCase kCases[] = {
    {"ZA1100", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, "\\2DM", "\r\n [ ModelName : ZA1100 ] \r\n"},
    {"ZA1100S", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, "\\2DM", "\r\n [ ModelName : ZA1100 ] \r\n"},
    {"ZA2200", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, "\\2DM", "\r\n [ ModelName : YC100 ] \r\n"},
    {"za2200s", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, "\\2DM", "\r\n [ ModelName : YC100 ] \r\n"},
    {"YC300S", 1, 0, APP_NAVI_EXE_BUILD_A, k2D, "\\2DM", "\r\n [ ModelName : YC100S ] \r\n"},
    {"ZA3300", 2, 0, APP_NAVI_EXE_BUILD_B, k3D, "\\3DM", "\r\n [ ModelName : WE500 ] \r\n"},
    {"ZA3300S", 2, 0, APP_NAVI_EXE_BUILD_B, k3D, "\\3DM", "\r\n [ ModelName : WE500 ] \r\n"},
    {"za3300t", 2, 0, APP_NAVI_EXE_BUILD_B, k3D, "\\3DM", "\r\n [ ModelName : WE500 ] \r\n"},
    {"ZA4400XR", 2, 0, APP_NAVI_EXE_BUILD_D, k3D, "\\3DM", "\r\n [ ModelName : WE500 ] \r\n"},
    {"Za5500xR", 2, 0, APP_NAVI_EXE_BUILD_D, k3D, "\\3DM", "\r\n [ ModelName : WE500 ] \r\n"},
    {"WE900QL", 3, 1, APP_NAVI_EXE_BUILD_C, k3D, "\\3DM", "\r\n [ ModelName : WE500QL ] \r\n"},
    {"we900ql", 3, 1, APP_NAVI_EXE_BUILD_C, k3D, "\\3DM", "\r\n [ ModelName : WE500QL ] \r\n"},
    // Names that only look like a known model get the defaults.
    {"ZA9999", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, nullptr, nullptr},
    {"ZA330", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, nullptr, nullptr},
    {"ZA3300 ", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, nullptr, nullptr},
    {"WE900QLX", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, nullptr, nullptr},
    {"", 0, 0, APP_NAVI_EXE_BUILD_A, k2D, nullptr, nullptr},
};

class ModelTableTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelTableTest, NameGivesItsProfile)
{
    const ModelCase& expected = GetParam();
    const ModelDecision decision = CModelTable::Decide(expected.name);
    EXPECT_EQ(decision.nModelClass, expected.nModelClass);
    EXPECT_EQ(decision.bVoiceModel, expected.bVoiceModel);
    EXPECT_STREQ(decision.naviExe, expected.naviExe);
    EXPECT_STREQ(decision.naviManual, expected.naviManual);
    if (expected.marker == nullptr) {
        EXPECT_TRUE(decision.matched.empty());
        return;
    }
    // A fatal check, since matched[0] below may only be read when the list has an element.
    ASSERT_EQ(decision.matched.size(), 1u);
    EXPECT_STREQ(decision.matched[0]->markerFile, expected.marker);
    EXPECT_STREQ(decision.matched[0]->traceText, expected.trace);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelTableTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest allows only letters, digits and underscores in a case name. The cast is needed
    // because isalnum is undefined for negative char values.
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    // The index keeps names unique and the prefix keeps them from being empty: the name with the
    // trailing blank becomes case14_ZA3300_, the empty one case16_.
    return "case" + std::to_string(info.index) + "_" + name;
});

TEST(ModelTable, EveryLineIsTestedInTableOrder)
{
    // The lines are independent: a name is looked for in every line, and the table's order is
    // the order in which their effects apply.
    const auto lines = CModelTable::Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(CModelTable::Matches(lines[0], "zA1100s"));
    EXPECT_TRUE(CModelTable::Matches(lines[3], "ZA3300T"));
    // ZA3300T and ZA4400XR share class and trace text but expect different navigation programs, so
    // they must not fall on the same line.
    EXPECT_FALSE(CModelTable::Matches(lines[3], "ZA4400XR"));
    EXPECT_TRUE(CModelTable::Matches(lines[5], "WE900QL"));
}

struct TerminateCase {
    DWORD returned;
    std::size_t terminatorAt;
};

class TerminateNameTest : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(TerminateNameTest, TerminatorStaysInsideTheBuffer)
{
    // A guard byte right after the 256-byte buffer must survive whatever count the registry
    // reports.
    char storage[257];
    // The fill holds no zero byte, so a zero found below can only come from TerminateName.
    std::memset(storage, 'X', sizeof storage);
    storage[256] = '#';
    CModelTable::TerminateName(storage, 256, GetParam().returned);
    EXPECT_EQ(storage[GetParam().terminatorAt], '\0');
    EXPECT_EQ(std::strlen(storage), GetParam().terminatorAt);
    EXPECT_EQ(storage[256], '#');
}

// Up to 255 the terminator lands at the count itself; 256 and 4096 are both held to 255, the last
// index of the buffer.
INSTANTIATE_TEST_SUITE_P(Counts, TerminateNameTest,
                         ::testing::Values(TerminateCase{0, 0}, TerminateCase{8, 8}, TerminateCase{255, 255},
                                           TerminateCase{256, 255}, TerminateCase{4096, 255}));

}  // namespace
