/*
 * Loads the catalog's manifests through the config loader and compares them with what the rest of
 * the unit expects. The first test ties each entry to a deployment row by its window title; the
 * others check codes, alternative titles, device paths and visibility. A manifest that changes its
 * title must therefore change the table here as well.
 */
#include "standin/StandinCatalog.h"
#include "standin/StandinConfigLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace standin {
namespace {

// The unit's deployment: every program a stand-in plays, by window title, with the role, class
// and mutex that Homedeck, Wardkeep and the scenarios rely on.
struct Expected {
    StandinRole role;
    std::string className;
    std::string mutex;
};

// The table is built once and returned by reference, so the iterator from find and the one from
// end belong to the same map and may be compared.
const std::map<std::string, Expected>& Deployment()
{
    using R = StandinRole;
    static const std::map<std::string, Expected> table = {
        {"SPEEDOMETER", {R::Recorder, "", ""}},       {"PHOTO_VIEWER", {R::Recorder, "", ""}},
        {"AVIN_VIEWER", {R::Recorder, "", ""}},       {"NAVI_MAIN", {R::Navigation, "", ""}},
        {"DMB_MAIN", {R::Media, "", "DMB_MAIN"}},  {"MOVIE_PLAYER", {R::Media, "", ""}},
        {"AUDIO_PLAYER", {R::Media, "", ""}},      {"MANUAL_VIEWER", {R::Recorder, "", ""}},
        {"TEXT_VIEWER", {R::Recorder, "", ""}},       {"SETTINGS", {R::Recorder, "", ""}},
        {"PHONE_LINK", {R::PhoneLink, "Dialog", ""}}, {"VOICE_LAUNCHER", {R::Voice, "", ""}},
        {"TRIP_MAIN", {R::Trip, "", ""}},          {"MAP_MINI_MENU", {R::Recorder, "", ""}},
        {"TPEG_SHELL", {R::Recorder, "", ""}},        {"TPEG_PARSER", {R::Recorder, "", ""}},
        {"WAVE_SOUND", {R::WaveSound, "", ""}},    {"PHONE_LINK_MANAGER", {R::Recorder, "", ""}},
        {"LOGO", {R::Recorder, "", ""}},              {"MSG_POPUP", {R::Popup, "", ""}},
        {"PARKING_LINE", {R::Recorder, "", ""}},      {"VOICE_PROMPT", {R::WaveSound, "", ""}},
    };
    return table;
}

TEST(StandinCatalog, EveryManifestLoadsCleanlyAndPlaysItsDeploymentRow)
{
    std::set<std::string> titles;
    for (const CatalogEntry& entry : StandinCatalog::All()) {
        SCOPED_TRACE(std::string(entry.devicePath));
        const StandinConfigResult result = StandinConfigLoader::FromText(entry.manifest);
        // The config is dereferenced below, so a manifest that fails to load ends the test here.
        ASSERT_TRUE(result.config) << result.error;
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
        const StandinConfig& config = *result.config;
        const auto expected = Deployment().find(config.title);
        ASSERT_NE(expected, Deployment().end()) << config.title;
        EXPECT_EQ(config.role, expected->second.role);
        EXPECT_EQ(config.className, expected->second.className);
        EXPECT_EQ(config.mutex, expected->second.mutex);
        titles.insert(config.title);
    }
    // Titles are collected in a set, so a title shared by several paths counts once. As each title
    // was found in the table, equal sizes mean that no row lacks a manifest.
    EXPECT_EQ(titles.size(), Deployment().size());
}

TEST(StandinCatalog, MediaCodesAndAlternativeTitlesMatchWhatHomedeckExpects)
{
    const auto load = [](std::string_view path) {
        const CatalogEntry* entry = StandinCatalog::Find(path);
        // EXPECT rather than ASSERT, because a fatal assertion cannot stand in a function that
        // returns a value; a missing entry yields a default config and the test goes on.
        EXPECT_NE(entry, nullptr) << path;
        return entry ? *StandinConfigLoader::FromText(entry->manifest).config : StandinConfig{};
    };
    const StandinConfig dmb = load("\\ResidentFlash\\Apps\\Dmb.exe");
    EXPECT_EQ(dmb.mediaCode, 2u);
    EXPECT_EQ(dmb.endedLParam, 1);
    EXPECT_EQ(load("\\ResidentFlash\\Apps\\MoviePlayer.exe").mediaCode, 3u);
    EXPECT_EQ(load("\\ResidentFlash\\Apps\\MoviePlayer.exe").endedLParam, 0);
    const StandinConfig audio = load("\\ResidentFlash\\Apps\\AudioPlayer.exe");
    EXPECT_EQ(audio.mediaCode, 1u);
    EXPECT_EQ(audio.miniTitle, "AUDIO_MINI");
    EXPECT_EQ(load("\\ResidentFlash\\Apps\\PhotoViewer.exe").TitleFor("SS"), "SCREEN_SAVER");
    EXPECT_EQ(load("\\ResidentFlash\\Apps\\MsgPopup.exe").TitleFor("OFF"), "POWER_OFF");
    // An argument other than the alternative one keeps the normal title.
    EXPECT_EQ(load("\\ResidentFlash\\Apps\\MsgPopup.exe").TitleFor("MOVIE"), "MSG_POPUP");
}

TEST(StandinCatalog, EveryNavigationBuildAndBothPhoneLinkPathsAreThere)
{
    for (std::string_view path : {"\\SDMMC DISK\\Navi\\NaviA.exe", "\\SDMMC DISK\\Navi\\NaviB.exe",
                                  "\\SDMMC DISK\\Navi\\NaviC.exe", "\\SDMMC DISK\\Navi2\\Navi2.exe",
                                  "\\ResidentFlash\\Apps\\PhoneLink.exe", "\\SDMMC DISK\\PhoneLink\\PhoneLink.exe"})
        EXPECT_NE(StandinCatalog::Find(path), nullptr) << path;
    // Lookup by path must ignore case: this is the first path above in other letters.
    EXPECT_NE(StandinCatalog::Find("\\sdmmc disk\\navi\\navia.EXE"), nullptr);
    EXPECT_EQ(StandinCatalog::Find("\\ResidentFlash\\Homedeck.exe"), nullptr);
    EXPECT_EQ(StandinCatalog::Find("\\ResidentFlash\\Wardkeep.exe"), nullptr);
}

TEST(StandinCatalog, BackgroundProgramsStartHiddenSoTheyNeverCoverTheScreen)
{
    for (const CatalogEntry& entry : StandinCatalog::All()) {
        const StandinConfig config = *StandinConfigLoader::FromText(entry.manifest).config;
        const bool background = config.title == "WAVE_SOUND" || config.title == "VOICE_PROMPT" ||
                                config.title == "TPEG_PARSER" || config.title == "TPEG_SHELL" ||
                                config.title == "PHONE_LINK_MANAGER" || config.title == "TRIP_MAIN" ||
                                config.title == "VOICE_LAUNCHER";
        // Works both ways: a title in the list must be hidden and one outside it visible, so a new
        // background program has to be added above.
        EXPECT_EQ(config.visible, !background) << config.title;
    }
}

}  // namespace
}  // namespace standin
