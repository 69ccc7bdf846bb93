// The settings files: loading at start, the range check and defaults, saving both files,
// the backup variants, reloading and resets.
#include "support/CoreFixture.h"
#include "common/WardkeepItems.h"
#include "wardkeep/settings/CSetInfoHandler.h"
#include "wardkeep/settings/SharedInfoCheck.h"
#include "wardkeep/settings/SharedInfoDefaults.h"
#include "wardkeep/settings/SharedInfoStore.h"

#include <algorithm>
#include <functional>

namespace {

class SettingsFiles : public CoreFixture {
protected:
    std::vector<unsigned char> Main() const { return unit.ReadFile(SHARED_INFO_MAIN_PATH); }
    std::vector<unsigned char> Backup() const { return unit.ReadFile(SHARED_INFO_BACKUP_PATH); }

    static std::vector<unsigned char> Image(const CSharedInfo& info)
    {
        RecordBytes bytes = BytesOf(info);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    void WriteMain(const CSharedInfo& info) { unit.WriteFile(SHARED_INFO_MAIN_PATH, &info, sizeof info); }
    void WriteBackup(const CSharedInfo& info) { unit.WriteFile(SHARED_INFO_BACKUP_PATH, &info, sizeof info); }

    static CSharedInfo Custom()
    {
        CSharedInfo info = DefaultRecord();
        info.usVolumeLevel = 3;
        info.usBrightnessMode = 1;
        info.dbFrequency[1] = 101.7;
        info.reserved36[2] = 0x77;  // reserved bytes keep what the file held
        return info;
    }

    bool NoTemporaryFilesLeft() const
    {
        return !unit.FileExists("\\DataStorage\\SConfig.cfg.tmp") && !unit.FileExists("\\SConfig.cfg.tmp");
    }
};

TEST_F(SettingsFiles, FreshUnitGetsBothFilesWithTheDefaults)
{
    LoadSharedInfo();
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(DefaultRecord()));
    EXPECT_EQ(Main(), Image(DefaultRecord()));
    EXPECT_EQ(Backup(), Image(DefaultRecord()));
    EXPECT_TRUE(LogContains("---------------------ERROR----------------"));
    EXPECT_TRUE(NoTemporaryFilesLeft());
    // The defaults are applied to the hardware, silently: no broadcast at start.
    for (const std::string& line : unit.trace) {
        EXPECT_EQ(line.find("Wardkeep_BROADCAST"), std::string::npos) << line;
    }
}

TEST_F(SettingsFiles, ValidFileIsLoadedAsItIsAndNotRewritten)
{
    WriteMain(Custom());
    LoadSharedInfo();
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(Custom()));
    EXPECT_TRUE(unit.fileTrace.empty());
    EXPECT_FALSE(LogContains("ERROR"));
}

TEST_F(SettingsFiles, OneOutOfRangeFieldReplacesEveryFieldByItsDefault)
{
    CSharedInfo bad = Custom();
    bad.dbFrequency[2] = 86.9;
    WriteMain(bad);
    LoadSharedInfo();
    // Reserved bytes keep what the file held; every field is back to its default.
    CSharedInfo expected = DefaultRecord();
    expected.reserved36[2] = 0x77;
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(expected));
    EXPECT_EQ(Main(), Image(expected));
    EXPECT_EQ(Backup(), Image(expected));
}

TEST_F(SettingsFiles, BoundaryValuesAreKept)
{
    CSharedInfo edge = Custom();
    edge.dbFrequency[0] = 87.0;
    edge.dbFrequency[5] = 108.0;
    edge.nAM_Brightness = 0;
    edge.nPM_Brightness = 12;
    WriteMain(edge);
    LoadSharedInfo();
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(edge));
}

TEST_F(SettingsFiles, SavedMuteSurvivesOnlyAtLevelZero)
{
    CSharedInfo muted = Custom();
    muted.bMute = 1;
    muted.usVolumeLevel = 4;
    WriteMain(muted);
    LoadSharedInfo();
    EXPECT_EQ(g_CSharedInfo.bMute, 0);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 4);

    muted.usVolumeLevel = 0;
    WriteMain(muted);
    g_CSharedInfo = CSharedInfo{};
    LoadSharedInfo();
    EXPECT_EQ(g_CSharedInfo.bMute, 1);
}

TEST_F(SettingsFiles, ShortFileWithoutABackupGivesTheDefaults)
{
    // 40 bytes: a damaged file, and no backup to stand in for it.
    CSharedInfo info = Custom();
    unit.WriteFile(SHARED_INFO_MAIN_PATH, &info, 40);
    LoadSharedInfo();
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
    EXPECT_EQ(Main().size(), sizeof(CSharedInfo));
}

// A main file that is missing, cut short or out of range does not cost the settings that the
// backup still holds: the backup is loaded and the main file is rewritten from it.
TEST_F(SettingsFiles, DamagedOrMissingMainFileFallsBackToAGoodBackup)
{
    CSharedInfo outOfRange = Custom();
    outOfRange.usBrightnessMode = 7;
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"missing", [] {}},
        {"short", [&] { CSharedInfo info = Custom(); unit.WriteFile(SHARED_INFO_MAIN_PATH, &info, 40); }},
        {"out of range", [&] { WriteMain(outOfRange); }},
        {"empty", [&] { unit.WriteFile(SHARED_INFO_MAIN_PATH, "", 0); }},
        // Cut in the last fields: what is there passes the range check, the tail would read as 0.
        {"cut to 88", [&] { CSharedInfo info = Custom(); info.usVolumeLevel = 5; unit.WriteFile(SHARED_INFO_MAIN_PATH, &info, 88); }},
        {"cut to 90", [&] { CSharedInfo info = Custom(); info.usVolumeLevel = 5; unit.WriteFile(SHARED_INFO_MAIN_PATH, &info, 90); }},
        {"cut to 92", [&] { CSharedInfo info = Custom(); info.usVolumeLevel = 5; unit.WriteFile(SHARED_INFO_MAIN_PATH, &info, 92); }},
        {"one byte too long", [&] {
             std::vector<unsigned char> longer = Image(Custom());
             longer[0] = 5;
             longer.push_back(0);
             unit.WriteFile(SHARED_INFO_MAIN_PATH, longer.data(), longer.size());
         }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(unit.HostPath(SHARED_INFO_MAIN_PATH));
        WriteBackup(Custom());
        c.damage();
        g_CSharedInfo = CSharedInfo{};
        LoadSharedInfo();
        EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(Custom())) << c.name;
        EXPECT_EQ(Main(), Image(Custom())) << c.name;
        EXPECT_EQ(Backup(), Image(Custom())) << c.name;
        EXPECT_TRUE(LogContains("the settings are loaded from \\SConfig.cfg")) << c.name;
        EXPECT_TRUE(NoTemporaryFilesLeft()) << c.name;
    }
}

// Only a whole backup that passes the range check stands in for the main file.
TEST_F(SettingsFiles, ShortBackupGivesTheDefaults)
{
    CSharedInfo info = Custom();
    unit.WriteFile(SHARED_INFO_BACKUP_PATH, &info, 92);
    LoadSharedInfo();
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(DefaultRecord()));
    EXPECT_FALSE(LogContains("the settings are loaded from"));
}

TEST_F(SettingsFiles, BadBackupGivesTheDefaults)
{
    CSharedInfo bad = Custom();
    bad.nAM_Brightness = 13;
    WriteBackup(bad);
    LoadSharedInfo();
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(DefaultRecord()));
    EXPECT_EQ(Main(), Image(DefaultRecord()));
    EXPECT_EQ(Backup(), Image(DefaultRecord()));
    EXPECT_FALSE(LogContains("the settings are loaded from"));
}

TEST_F(SettingsFiles, SaveWritesMainThenBackupWithTwoPauses)
{
    UseRecord(Custom());
    EXPECT_TRUE(SaveSharedInfo(FALSE));
    EXPECT_EQ(Main(), Image(Custom()));
    EXPECT_EQ(Backup(), Image(Custom()));
    EXPECT_EQ(std::count(unit.trace.begin(), unit.trace.end(), "sleep 100"), 2);
    // Each file is replaced by a rename of a flushed temporary file in the same folder.
    const std::vector<std::string> expected = {
        "open \\DataStorage\\SConfig.cfg.tmp", "write", "flush", "close",
        "rename \\DataStorage\\SConfig.cfg.tmp -> \\DataStorage\\SConfig.cfg",
        "copy \\DataStorage\\SConfig.cfg -> \\SConfig.cfg.tmp", "open \\SConfig.cfg.tmp", "flush", "close",
        "rename \\SConfig.cfg.tmp -> \\SConfig.cfg"};
    EXPECT_EQ(unit.fileTrace, expected);
}

TEST_F(SettingsFiles, MainFileThatCannotBeWrittenKeepsTheOldFilesAndAnswersFalse)
{
    WriteMain(Custom());
    WriteBackup(Custom());
    // A folder where the temporary file would go: it cannot be created.
    std::filesystem::create_directories(unit.HostPath("\\DataStorage\\SConfig.cfg.tmp"));
    UseRecord(DefaultRecord());
    EXPECT_FALSE(SaveSharedInfo(FALSE));
    EXPECT_EQ(Main(), Image(Custom()));
    EXPECT_EQ(Backup(), Image(Custom()));
    // Each failed save says so in red; the first that holds again says that once.
    EXPECT_FALSE(SaveSharedInfo(FALSE));
    EXPECT_EQ(std::count_if(unit.log.begin(), unit.log.end(), [](const std::string& line) {
                  return line.find("\x1b[31m [QRM] settings are not being saved: \\DataStorage\\SConfig.cfg cannot be written") == 0;
              }),
              2);
    EXPECT_FALSE(LogContains("settings are being saved again"));
    std::filesystem::remove(unit.HostPath("\\DataStorage\\SConfig.cfg.tmp"));
    EXPECT_TRUE(SaveSharedInfo(FALSE));
    EXPECT_TRUE(SaveSharedInfo(FALSE));
    EXPECT_EQ(std::count_if(unit.log.begin(), unit.log.end(), [](const std::string& line) {
                  return line.find("settings are being saved again") != std::string::npos;
              }),
              1);
    EXPECT_EQ(Main(), Image(DefaultRecord()));
}

TEST_F(SettingsFiles, FailedBackupCopyIsLoggedInRedAndStillSucceeds)
{
    // The backup path is a folder: the rename over it fails.
    std::filesystem::create_directories(unit.HostPath("\\SConfig.cfg"));
    UseRecord(Custom());
    EXPECT_TRUE(SaveSharedInfo(FALSE));
    EXPECT_EQ(Main(), Image(Custom()));
    EXPECT_TRUE(LogContains("\x1b[31m [QRM] Copy Failed !! \x1b[0m\r\n"));
    EXPECT_TRUE(NoTemporaryFilesLeft());
}

TEST_F(SettingsFiles, BackupVariants)
{
    WriteMain(Custom());
    UseRecord(DefaultRecord());

    // Backup only: the record goes to the backup; the main file stays.
    EXPECT_TRUE(SaveBackupSharedInfo(FALSE));
    EXPECT_EQ(Backup(), Image(DefaultRecord()));
    EXPECT_EQ(Main(), Image(Custom()));

    // Copy only: the backup is refreshed from the main file, not from memory.
    EXPECT_TRUE(SaveSharedInfo(TRUE));
    EXPECT_EQ(Backup(), Image(Custom()));

    // Restore: the backup goes over the main file; memory is not changed.
    WriteBackup(DefaultRecord());
    UseRecord(Custom());
    EXPECT_TRUE(SaveBackupSharedInfo(TRUE));
    EXPECT_EQ(Main(), Image(DefaultRecord()));
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(Custom()));
}

TEST_F(SettingsFiles, RestoreWithoutBackupKeepsTheMainFile)
{
    WriteMain(Custom());
    EXPECT_TRUE(SaveBackupSharedInfo(TRUE));
    EXPECT_EQ(Main(), Image(Custom()));
    EXPECT_TRUE(LogContains("Copy Failed !!"));
}

TEST_F(SettingsFiles, ReloadReadsTheChosenFileWithoutDrivingTheHardware)
{
    WriteMain(Custom());
    CSharedInfo fromBackup = Custom();
    fromBackup.usVolumeLevel = 9;
    WriteBackup(fromBackup);
    UseRecord(DefaultRecord());

    EXPECT_TRUE(ReloadSharedInfo(TRUE));
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 9);
    EXPECT_TRUE(ReloadSharedInfo(FALSE));
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 3);
    EXPECT_TRUE(unit.trace.empty());

    std::filesystem::remove(unit.HostPath(SHARED_INFO_BACKUP_PATH));
    EXPECT_FALSE(ReloadSharedInfo(TRUE));
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 3);
}

TEST_F(SettingsFiles, ReloadOfAnInvalidFileFallsBackToDefaults)
{
    CSharedInfo bad = Custom();
    bad.usBrightnessMode = 7;
    WriteMain(bad);
    UseRecord(Custom());
    EXPECT_TRUE(ReloadSharedInfo(FALSE));
    EXPECT_EQ(g_CSharedInfo.usBrightnessMode, 2);
    EXPECT_EQ(g_CSharedInfo.usVolumeLevel, 8);
}

TEST_F(SettingsFiles, ResetOfAnUnknownGroupChangesNothingButRewritesBothFiles)
{
    UseRecord(Custom());
    SetDefaultSharedInfo(7, FALSE);
    EXPECT_EQ(BytesOf(g_CSharedInfo), BytesOf(Custom()));
    EXPECT_EQ(Main(), Image(Custom()));
    EXPECT_EQ(Backup(), Image(Custom()));
    const std::vector<std::string> sleeps = {"sleep 100", "sleep 100"};
    EXPECT_EQ(unit.trace, sleeps);
}

TEST_F(SettingsFiles, DumpIsWrittenAfterLoading)
{
    WriteMain(Custom());
    LoadSharedInfo();
    EXPECT_TRUE(LogContains("\x1b[32m [QRM] usVolumeLevel\t\t\t- 3 \x1b[0m\r\n"));
    EXPECT_TRUE(LogContains("dbFrequency_1\t\t\t-\t101.700000 \r\n"));
}

}  // namespace
