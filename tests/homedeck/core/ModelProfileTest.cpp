/*
 * Checks how `CheckLimitedFunction()` turns the model name in the registry into a profile: model
 * class, voice flag, navigation executable, manual file and an empty marker file in the root
 * folder. Each test writes the registry first, runs the method once on a fresh `global`, and reads
 * the results from its fields, the application table and the simulated file system. The phone-link
 * flag comes from a separate key and does not depend on the name. The remaining tests cover
 * missing, unknown, overlong and unterminated names.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace {

const char kModelKey[] = "\\Platform\\OS";
const char kPhoneLinkKey[] = "\\SOFTWARE\\XLK";

// WE900QL is the full case: class 3, voice, build C and the 3D manual, with the 3D marker alone.
TEST_F(CoreTest, Model3DWithVoiceAndPhoneLink)
{
    unit.AddRegistryKey(kPhoneLinkKey);
    unit.SetRegistryString(kModelKey, "ModelName", "WE900QL");
    EXPECT_EQ(global.CheckLimitedFunction(), 1);
    EXPECT_EQ(global.nModelClass, 3);
    EXPECT_EQ(global.bVoiceModel, 1);
    EXPECT_EQ(global.bPhoneLinkInstalled, 1);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI).exePath, APP_NAVI_EXE_BUILD_C);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI_MANUAL).Cmd, APP_NAVI_MANUAL_3D_FILE);
    EXPECT_TRUE(unit.FileThere("\\3DM"));
    EXPECT_FALSE(unit.FileThere("\\2DM"));
    EXPECT_EQ(Events(), Strings{"phonelink init"});
    EXPECT_TRUE(unit.DebugContains("---------------->>>>>[CGlobal::CheckLimitedFunction()] - WE900QL \r\n"));
    // Each registry key that was opened has to be closed again, also on the path where the name
    // cannot be read, which a later test checks.
    EXPECT_TRUE(unit.openKeys.empty());
}

TEST_F(CoreTest, LowerCaseModelNameIsRecognised)
{
    // Class 2 shares the 3D manual and marker with class 3 but has its own navigation build and no
    // voice.
    unit.SetRegistryString(kModelKey, "ModelName", "za3300t");
    global.CheckLimitedFunction();
    EXPECT_EQ(global.nModelClass, 2);
    EXPECT_EQ(global.bVoiceModel, 0);
    EXPECT_EQ(global.bPhoneLinkInstalled, 0);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI).exePath, APP_NAVI_EXE_BUILD_B);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI_MANUAL).Cmd, APP_NAVI_MANUAL_3D_FILE);
    EXPECT_TRUE(unit.FileThere("\\3DM"));
}

TEST_F(CoreTest, NoModelNameKeepsTheDefaultsButThePhoneLinkFlagFollowsItsKey)
{
    // The key exists but holds no ModelName value. That still answers 1; only a missing key
    // answers 0, as the next test shows.
    unit.AddRegistryKey(kModelKey);
    unit.AddRegistryKey(kPhoneLinkKey);
    EXPECT_EQ(global.CheckLimitedFunction(), 1);
    EXPECT_EQ(global.nModelClass, 0);
    EXPECT_EQ(global.bPhoneLinkInstalled, 1);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI).exePath, APP_NAVI_EXE_BUILD_A);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI_MANUAL).Cmd, APP_NAVI_MANUAL_2D_FILE);
    EXPECT_FALSE(unit.FileThere("\\2DM"));
    EXPECT_FALSE(unit.FileThere("\\3DM"));
    // Without a model name the phone-link session is not initialised either.
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(unit.debug.empty());
}

TEST_F(CoreTest, MissingModelKeyAnswersZero)
{
    EXPECT_EQ(global.CheckLimitedFunction(), 0);
    EXPECT_EQ(global.bPhoneLinkInstalled, 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(CoreTest, UnknownModelGetsTheDefaultsWithoutMarker)
{
    unit.SetRegistryString(kModelKey, "ModelName", "XY1234");
    // Build D and the voice flag are set beforehand so that the reset becomes visible. On a fresh
    // object the defaults would already be there, and the test would pass even if an unknown name
    // changed nothing.
    global.ApplicationTable().SetNaviExecutable(APP_NAVI_EXE_BUILD_D);
    global.bVoiceModel = 1;
    global.CheckLimitedFunction();
    EXPECT_EQ(global.nModelClass, 0);
    EXPECT_EQ(global.bVoiceModel, 0);
    EXPECT_EQ(global.GetExcutionInfo(APP_NAVI).exePath, APP_NAVI_EXE_BUILD_A);
    EXPECT_FALSE(unit.FileThere("\\2DM"));
    EXPECT_FALSE(unit.FileThere("\\3DM"));
    // The phone-link key is absent here, yet the session is initialised: what triggers it is a
    // model name that could be read, not the key and not a recognised model.
    EXPECT_EQ(Events(), Strings{"phonelink init"});
}

TEST_F(CoreTest, UnitTurnedFrom2DTo3DKeepsItsOldMarkerAndGainsTheNewOne)
{
    unit.SetRegistryString(kModelKey, "ModelName", "ZA1100");
    global.CheckLimitedFunction();
    EXPECT_TRUE(unit.FileThere("\\2DM"));

    // The next boot of the same unit, now reporting a 3D model.
    CGlobal nextBoot(messages);
    // `nextBoot` is a new object over the same simulated unit, so its fields start fresh while the
    // files of the first run remain. The 2D marker therefore survives, and code that looks at the
    // markers must expect to find both.
    unit.SetRegistryString(kModelKey, "ModelName", "ZA4400XR");
    nextBoot.CheckLimitedFunction();
    EXPECT_EQ(nextBoot.GetExcutionInfo(APP_NAVI).exePath, APP_NAVI_EXE_BUILD_D);
    EXPECT_TRUE(unit.FileThere("\\2DM"));
    EXPECT_TRUE(unit.FileThere("\\3DM"));
}

TEST_F(CoreTest, MarkerFileIsCreatedEmptyOrTruncated)
{
    // The old content must go: the marker ends up with zero bytes, not with the 9 bytes of "left
    // over".
    unit.PutTextFile("\\3DM", "left over");
    unit.SetRegistryString(kModelKey, "ModelName", "ZA3300");
    global.CheckLimitedFunction();
    EXPECT_TRUE(unit.FileBytes("\\3DM").empty());
}

TEST_F(CoreTest, ModelNameFillingTheWholeBufferStaysInsideIt)
{
    // 256 bytes without a terminator: the name must be cut inside the 256-byte buffer (the
    // address sanitizer watches the byte after it).
    unit.SetRegistryValue(kModelKey, "ModelName", REG_SZ, std::vector<std::uint8_t>(256, 'W'));
    EXPECT_EQ(global.CheckLimitedFunction(), 1);
    // Of the 256 bytes, 255 remain as text, because the last place in the buffer is needed for the
    // terminator.
    EXPECT_TRUE(unit.DebugContains(" - " + std::string(255, 'W') + " \r\n"));
    EXPECT_EQ(global.nModelClass, 0);
}

TEST_F(CoreTest, ModelNameLongerThanTheBufferIsNotRead)
{
    // 300 bytes do not fit into the 256-byte buffer, so the read fails and no name is traced. The
    // method still answers 1, as it does when the value is missing.
    unit.SetRegistryValue(kModelKey, "ModelName", REG_SZ, std::vector<std::uint8_t>(300, 'W'));
    EXPECT_EQ(global.CheckLimitedFunction(), 1);
    EXPECT_TRUE(unit.debug.empty());
    EXPECT_TRUE(unit.openKeys.empty());
}

TEST_F(CoreTest, ModelNameIsReadOnlyUpToItsTerminator)
{
    // The two X bytes behind the zero belong to the stored value but not to the name, so the
    // result is the same class 3 as for plain WE900QL.
    std::vector<std::uint8_t> value = {'W', 'E', '9', '0', '0', 'Q', 'L', 0, 'X', 'X'};
    unit.SetRegistryValue(kModelKey, "ModelName", REG_SZ, value);
    global.CheckLimitedFunction();
    EXPECT_EQ(global.nModelClass, 3);
}

}  // namespace
