// The judge of a power cut, fed files written by hand into a device tree: each way in which a
// cut can lose settings must be caught, and the states a correct save may leave must pass.
#include "CutVerdict.h"
#include "SettingsFiles.h"

#include "wardkeep/settings/SharedInfoDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts from the defaults, so two records differ only through these arguments. The frequency goes
// into the slot of the chosen preset alone: preset 1 with 1033 stores 103.3 in slot 1 and leaves
// slot 3 at its default.
CSharedInfo recordWith(int volume, int brightness, int preset, int tenths)
{
    CSharedInfo record{};
    SetAllDefaults(record);
    record.usVolumeLevel = static_cast<std::uint16_t>(volume);
    record.usUserBrightness = static_cast<std::uint16_t>(brightness);
    record.usFMTPresetNumber = static_cast<std::uint16_t>(preset);
    record.dbFrequency[preset] = tenths * 0.1;
    return record;
}

class CutVerdictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's trees; the
        // removal below clears what an earlier process with the same id left.
        tree_ = fs::path(testing::TempDir()) / ("cut-verdict-" + std::to_string(::getpid()));
        fs::remove_all(tree_);
        fs::create_directories(tree_ / "DataStorage");
        // The states a run went through: booted with s0, then two changes.
        history_.states = {SettingsState::fromRecord(s0_), SettingsState::fromRecord(s1_),
                           SettingsState::fromRecord(s2_)};
        // With both flags set a missing file counts as a loss, so a test that wants it accepted
        // must clear them.
        history_.mainEverWritten = history_.backupEverWritten = true;
    }
    void TearDown() override { fs::remove_all(tree_); }

    void write(const fs::path& file, const void* bytes, std::size_t size)
    {
        // The stream is a temporary: it is flushed and closed when the statement ends, before a
        // judge reads the file. Opening it truncates, so a size of 0 leaves an existing but empty
        // file.
        std::ofstream(file, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    void writeBoth(const CSharedInfo& main, const CSharedInfo& backup)
    {
        write(tree_ / "DataStorage" / "SConfig.cfg", &main, sizeof main);
        write(tree_ / "SConfig.cfg", &backup, sizeof backup);
    }
    CutVerdict judge() const
    {
        const SettingsFiles files(tree_);
        return CutVerdict::judge(history_, files.main(), files.backup());
    }

    fs::path tree_;
    CutHistory history_;
    const CSharedInfo s0_ = recordWith(8, 10, 3, 989);
    // Differs from s0_ in the volume alone, while s2_ keeps this volume and changes the rest. A
    // record pairing the volume of s0_ with the rest of s2_ therefore equals no state.
    const CSharedInfo s1_ = recordWith(5, 10, 3, 989);
    const CSharedInfo s2_ = recordWith(5, 2, 1, 1033);
};

TEST_F(CutVerdictTest, AnyStateFromTheSavedOneOnPasses)
{
    struct Case {
        std::size_t durable;
        const CSharedInfo* main;
        const CSharedInfo* backup;
    };
    // A file passes when the latest state it matches has an index of at least durable. With
    // durable 1, s2_ in the main file (index 2) and s1_ in the backup (index 1) both pass.
    const Case cases[] = {
        {0, &s0_, &s0_},  // cut before the first save began
        {0, &s1_, &s0_},  // between the main file and its backup
        {0, &s2_, &s2_},
        {1, &s1_, &s1_},
        {1, &s2_, &s1_},
        {2, &s2_, &s2_},
    };
    for (const Case& c : cases) {
        history_.durable = c.durable;
        writeBoth(*c.main, *c.backup);
        const CutVerdict verdict = judge();
        EXPECT_TRUE(verdict.ok()) << "durable " << c.durable << ": " << ::testing::PrintToString(verdict.problems);
    }
}

TEST_F(CutVerdictTest, AFileBehindTheSavedStateLostAChange)
{
    history_.durable = 2;
    // s1_ is state 1, behind the durable 2, so the main file counts as a lost change although its
    // record is intact.
    writeBoth(s1_, s2_);
    CutVerdict verdict = judge();
    EXPECT_FALSE(verdict.ok());
    EXPECT_TRUE(verdict.lostSavedChange);

    writeBoth(s2_, s0_);
    verdict = judge();
    ASSERT_EQ(verdict.problems.size(), 1u);
    EXPECT_NE(verdict.problems[0].find("backup went back"), std::string::npos) << verdict.problems[0];
}

TEST_F(CutVerdictTest, BrokenOrMissingFilesFail)
{
    CSharedInfo outOfRange = s2_;
    // The record keeps its full 96 bytes, so this one value is what makes it unloadable.
    outOfRange.dbFrequency[4] = 86.9;
    const CSharedInfo mixed = recordWith(8, 2, 1, 1033);  // the volume of s0 with the rest of s2

    struct Case {
        const char* what;
        const void* bytes;  // nullptr: no main file
        std::size_t size;
        const char* problem;
    };
    const Case cases[] = {
        {"gone", nullptr, 0, "main file is gone"},
        {"empty", &s2_, 0, "0 bytes"},
        {"torn", &s2_, 95, "95 bytes"},
        {"out of range", &outOfRange, sizeof outOfRange, "96 bytes that Wardkeep would replace"},
        {"mixed", &mixed, sizeof mixed, "never were"},
    };
    for (const Case& c : cases) {
        // Removed first so that the nullptr case finds no main file. The backup holds s2_, which
        // passes with durable at 0, so the single problem expected below can come only from the
        // main file.
        fs::remove(tree_ / "DataStorage" / "SConfig.cfg");
        write(tree_ / "SConfig.cfg", &s2_, sizeof s2_);
        if (c.bytes != nullptr) {
            write(tree_ / "DataStorage" / "SConfig.cfg", c.bytes, c.size);
        }
        const CutVerdict verdict = judge();
        // Must be an ASSERT, since the next line reads problems[0].
        ASSERT_EQ(verdict.problems.size(), 1u) << c.what;
        EXPECT_NE(verdict.problems[0].find(c.problem), std::string::npos) << c.what << ": " << verdict.problems[0];
        EXPECT_FALSE(verdict.lostSavedChange) << c.what;
    }
}

TEST_F(CutVerdictTest, FilesNeverWrittenMayBeMissing)
{
    history_.mainEverWritten = history_.backupEverWritten = false;
    EXPECT_TRUE(judge().ok());
    history_.mainEverWritten = true;
    EXPECT_FALSE(judge().ok());
}

TEST_F(CutVerdictTest, TheBackupMayHoldWhatItHeldAtBootUntilASaveCompletes)
{
    const CSharedInfo older = recordWith(3, 7, 0, 901);
    history_.backupAtBoot = SettingsState::fromRecord(older);
    writeBoth(s1_, older);
    // The older record is none of the run's states; it passes only as backupAtBoot, which counts
    // while durable is 0. At 1 the main file's s1_ still passes, so the backup alone causes the
    // failure.
    history_.durable = 0;
    EXPECT_TRUE(judge().ok());
    history_.durable = 1;
    EXPECT_FALSE(judge().ok());
}

TEST_F(CutVerdictTest, AMuteThatTheLoadClearsIsTheSameState)
{
    CSharedInfo muted = s1_;
    muted.bMute = 1;  // level 5: Wardkeep loads it unmuted
    history_.durable = 1;
    writeBoth(muted, s1_);
    EXPECT_TRUE(judge().ok());
}

}  // namespace
