/*
 * Exercises the loader that turns manifest text, lines of key = value, into a config. Its result
 * has three parts: a config when the text is usable, warnings for lines or keys that do not stop
 * the load, and an error when a value is bad or missing. Tests that read the config first assert
 * that it is there, since a failed load leaves it empty.
 */
#include "standin/StandinConfigLoader.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(StandinConfig, AFullManifestSetsEveryField)
{
    // Besides plain decimals the text uses other accepted spellings: -0x14 is -20, 0x100 is 256,
    // no and on are truth values, and the colour has a leading #.
    const StandinConfigResult result = StandinConfigLoader::FromText(
        "program = standin\nname = DMB television\ntitle = DMB_MAIN\nclass = DmbClass\nrole = Media\nmutex = DMB_MAIN\n"
        "x = 10\ny = -0x14\nwidth = 400\nheight = 0x100\nvisible = no\ntopmost = on\ncolour = #2A4D5C\n"
        "alt_title_arg = SS\nalt_title = SCREEN_SAVER\nlifetime_ms = 5000\n"
        "media_code = 2\nended_lparam = 1\nannounce_ms = 250\nmini_title = DMB_MINI\n"
        "font = \\Fonts\\A.ttf\nfont_face = Face\n");
    ASSERT_TRUE(result.config) << result.error;
    EXPECT_TRUE(result.warnings.empty());
    const StandinConfig& c = *result.config;
    EXPECT_EQ(c.name, "DMB television");
    EXPECT_EQ(c.title, "DMB_MAIN");
    EXPECT_EQ(c.className, "DmbClass");
    EXPECT_EQ(c.role, StandinRole::Media);
    EXPECT_EQ(c.mutex, "DMB_MAIN");
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, -20);
    EXPECT_EQ(c.width, 400);
    EXPECT_EQ(c.height, 256);
    EXPECT_FALSE(c.visible);
    EXPECT_TRUE(c.topmost);
    EXPECT_EQ(c.colour, 0x2A4D5Cu);
    EXPECT_EQ(c.lifetimeMs, 5000u);
    EXPECT_EQ(c.mediaCode, 2u);
    EXPECT_EQ(c.endedLParam, 1);
    EXPECT_EQ(c.announceMs, 250u);
    EXPECT_EQ(c.miniTitle, "DMB_MINI");
    EXPECT_EQ(c.fontPath, "\\Fonts\\A.ttf");
    EXPECT_EQ(c.fontFace, "Face");
}

TEST(StandinConfig, ATitleAloneGivesAFullScreenRecorderStandInWithTheTimingsScenariosRelyOn)
{
    const StandinConfigResult result = StandinConfigLoader::FromText("title = SETTINGS\n");
    ASSERT_TRUE(result.config) << result.error;
    const StandinConfig& c = *result.config;
    EXPECT_EQ(c.role, StandinRole::Recorder);
    // The name falls back to the title when none is given.
    EXPECT_EQ(c.name, "SETTINGS");
    EXPECT_TRUE(c.className.empty());
    EXPECT_TRUE(c.mutex.empty());
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 480);
    EXPECT_TRUE(c.visible);
    // An absent colour stays unset instead of becoming 0, which would be black.
    EXPECT_FALSE(c.colour);
    EXPECT_EQ(c.lifetimeMs, 0u);
    EXPECT_EQ(c.announceMs, 300u);
    EXPECT_EQ(c.warningMs, 3000u);
    EXPECT_EQ(c.destroyEndMs, 500u);
    EXPECT_EQ(c.ownerTitle, "HX_HOMEDECK");
    EXPECT_EQ(c.naviTitle, "NAVI_MAIN");
}

TEST(StandinConfig, TheRoleDecidesWhichKeysApplyWhereverItStands)
{
    // warning_ms and media_code stand before the role that decides about them, so the loader
    // cannot settle whether a key applies at the moment it meets it. Here the navigation role
    // keeps warning_ms and drops media_code.
    const StandinConfigResult result =
        StandinConfigLoader::FromText("program = standin\nwarning_ms = 1200\ntitle = NAVI_MAIN\nmedia_code = 2\n"
                                      "role = navigation\n");
    ASSERT_TRUE(result.config) << result.error;
    EXPECT_EQ(result.config->warningMs, 1200u);
    // The ignored key leaves mediaCode at 0 and costs a warning, not an error.
    EXPECT_EQ(result.config->mediaCode, 0u);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "'media_code' applies to the media role only; ignored");
}

TEST(StandinConfig, KeysMayBeWrittenWithHyphensOrUnderscores)
{
    const StandinConfigResult result = StandinConfigLoader::FromText(
        "program = standin\ntitle = DMB_MAIN\nrole = media\nmedia-code = 2\nended-lparam = 1\n");
    ASSERT_TRUE(result.config) << result.error;
    // The empty list shows that the hyphens are an accepted spelling and do not make the keys
    // unknown.
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.config->mediaCode, 2u);
    EXPECT_EQ(result.config->endedLParam, 1);
}

TEST(StandinConfig, UnknownKeysWarnButTheKernelsOwnKeyDoesNot)
{
    const StandinConfigResult result =
        StandinConfigLoader::FromText("program = standin\ntitle = LOGO\nwarnig_ms = 3\n");
    ASSERT_TRUE(result.config) << result.error;
    // program draws no warning, so the list holds just the misspelt key.
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "unknown key 'warnig_ms' ignored");
}

TEST(StandinConfig, MalformedLinesAreSkippedWithAWarningThatNamesTheirLine)
{
    const StandinConfigResult result = StandinConfigLoader::FromText(
        "program = standin\ntitle = FIRST\njust words\ntitle = SECOND\n");
    ASSERT_TRUE(result.config) << result.error;
    EXPECT_EQ(result.config->title, "SECOND");
    ASSERT_EQ(result.warnings.size(), 2u);
    // rfind with position 0 tests for a prefix, so the rest of the message is free to change.
    EXPECT_EQ(result.warnings[0].rfind("line 3: ", 0), 0u) << result.warnings[0];
    EXPECT_EQ(result.warnings[1].rfind("line 4: ", 0), 0u) << result.warnings[1];
}

TEST(StandinConfig, BadValuesAndMissingKeysAreErrors)
{
    struct Case {
        std::string text;
        // Part of the expected message; the check below searches for it instead of comparing the
        // whole text.
        std::string error;
    };
    // The awkward numbers each break one rule: 12px has text after the digits, --5 a second sign,
    // 0x-5 a sign after the prefix, and the run of nines exceeds a 64-bit integer. The title of
    // 256 letters is one above the limit of 255.
    const Case cases[] = {
        {"", "the manifest names no title"},
        {"name = A\n", "the manifest names no title"},
        {"title =\n", "title must not be empty"},
        {"title = A\nrole = radio\n", "role expects one of recorder, media"},
        {"title = A\nrole = media\n", "a media stand-in needs media_code"},
        {"title = A\nrole = media\nmedia_code = 4\n", "media_code expects a number from 1 to 3"},
        {"title = A\nwidth = 0\n", "width expects a number from 1 to 4096"},
        {"title = A\nx = 12px\n", "x expects a number"},
        {"title = A\nx = --5\n", "x expects a number"},
        {"title = A\nx = 0x-5\n", "x expects a number"},
        {"title = A\nx = 99999999999999999999\n", "x expects a number"},
        {"title = A\nvisible = maybe\n", "visible expects 1 or 0"},
        {"title = A\ncolour = 12345\n", "colour expects a colour as RRGGBB"},
        {"title = A\ncolour = GG0000\n", "colour expects a colour as RRGGBB"},
        {"title = A\nalt_title_arg = SS\n", "alt_title_arg and alt_title go together"},
        {"title = A\nrole = navigation\nwarning_ms = 0\n", "warning_ms expects a number from 1"},
        {"title = A\nrole = popup\nowner_title =\n", "owner_title must not be empty"},
        {"title = " + std::string(256, 'T') + "\n", "title is longer than 255 bytes"},
    };
    for (const Case& c : cases) {
        const StandinConfigResult result = StandinConfigLoader::FromText(c.text);
        EXPECT_FALSE(result.config) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << " -> " << result.error;
    }
}

TEST(StandinConfig, TheAlternativeTitleFollowsItsArgumentWithoutRegardToCase)
{
    const StandinConfigResult result = StandinConfigLoader::FromText(
        "title = MSG_POPUP\nrole = popup\nalt_title_arg = OFF\nalt_title = POWER_OFF\n");
    ASSERT_TRUE(result.config) << result.error;
    const StandinConfig& c = *result.config;
    EXPECT_EQ(c.TitleFor("OFF"), "POWER_OFF");
    EXPECT_EQ(c.TitleFor("off"), "POWER_OFF");
    EXPECT_EQ(c.TitleFor("MOVIE"), "MSG_POPUP");
    EXPECT_EQ(c.TitleFor(""), "MSG_POPUP");
    // The whole argument must match apart from case, so OFFICE keeps the normal title although it
    // begins with OFF.
    EXPECT_EQ(c.TitleFor("OFFICE"), "MSG_POPUP");
}

TEST(StandinConfig, FromFileNamesTheFileInItsError)
{
    // A file that cannot be read is reported through the result like a bad value, and the path in
    // the error tells which manifest was meant.
    const StandinConfigResult result = StandinConfigLoader::FromFile("/nonexistent/peers/Dmb.exe");
    EXPECT_FALSE(result.config);
    EXPECT_NE(result.error.find("/nonexistent/peers/Dmb.exe"), std::string::npos);
}

}  // namespace
}  // namespace standin
