// A power cut at any step of a save never leaves the unit without a loadable record: each
// file is always a complete, valid record, the old one or the new one.
#include "support/CoreFixture.h"
#include "wardkeep/settings/SharedInfoCheck.h"
#include "wardkeep/settings/SharedInfoStore.h"

#include <cstring>
#include <functional>

namespace {

struct SaveOperation {
    const char* name;
    std::function<void()> run;
};

void PrintTo(const SaveOperation& op, std::ostream* os) { *os << op.name; }

CSharedInfo WithVolume(std::uint16_t level)
{
    CSharedInfo info = DefaultRecord();
    info.usVolumeLevel = level;
    return info;
}

const CSharedInfo MAIN_BEFORE = WithVolume(3);
const CSharedInfo BACKUP_BEFORE = WithVolume(4);
const CSharedInfo IN_MEMORY = WithVolume(5);

class PowerCut : public CoreFixture, public ::testing::WithParamInterface<SaveOperation> {
protected:
    void LayOutUnit()
    {
        unit.Reset();
        frame = unit.AddWindow("");
        unit.WriteFile(SHARED_INFO_MAIN_PATH, &MAIN_BEFORE, sizeof MAIN_BEFORE);
        unit.WriteFile(SHARED_INFO_BACKUP_PATH, &BACKUP_BEFORE, sizeof BACKUP_BEFORE);
        g_CSharedInfo = IN_MEMORY;
    }

    // The file is a whole record, in range, and one of the three records the unit held.
    void ExpectLoadable(const char* path, int cut)
    {
        std::vector<unsigned char> bytes = unit.ReadFile(path);
        ASSERT_EQ(bytes.size(), sizeof(CSharedInfo)) << path << ", power cut at step " << cut;
        CSharedInfo info;
        std::memcpy(&info, bytes.data(), sizeof info);
        EXPECT_TRUE(CheckSharedInfo(info)) << path << ", power cut at step " << cut;
        EXPECT_TRUE(info.usVolumeLevel == 3 || info.usVolumeLevel == 4 || info.usVolumeLevel == 5)
            << path << ", power cut at step " << cut;
    }
};

TEST_P(PowerCut, EveryStepLeavesLoadableFiles)
{
    LayOutUnit();
    GetParam().run();
    const int steps = unit.FileSteps();
    ASSERT_GT(steps, 0);

    for (int cut = 1; cut <= steps; ++cut) {
        LayOutUnit();
        unit.CutPowerAtStep(cut);
        GetParam().run();

        // The unit starts again.
        unit.PowerOn();
        ExpectLoadable(SHARED_INFO_MAIN_PATH, cut);
        ExpectLoadable(SHARED_INFO_BACKUP_PATH, cut);
        g_CSharedInfo = CSharedInfo{};
        LoadSharedInfo();
        EXPECT_NE(g_CSharedInfo.usVolumeLevel, 8) << "fell back to the defaults after a cut at step " << cut;
        // A leftover temporary file does not stand in the way of the next save.
        g_CSharedInfo = IN_MEMORY;
        EXPECT_TRUE(SaveSharedInfo(FALSE)) << "cut at step " << cut;
        ExpectLoadable(SHARED_INFO_MAIN_PATH, cut);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PowerCut,
    ::testing::Values(SaveOperation{"main and backup", [] { SaveSharedInfo(FALSE); }},
                      SaveOperation{"copy to backup", [] { SaveSharedInfo(TRUE); }},
                      SaveOperation{"backup only", [] { SaveBackupSharedInfo(FALSE); }},
                      SaveOperation{"restore from backup", [] { SaveBackupSharedInfo(TRUE); }}),
    [](const ::testing::TestParamInfo<SaveOperation>& info) { return "op" + std::to_string(info.index); });

}  // namespace
