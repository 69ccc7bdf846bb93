// The temporary files that cuts left behind - copies in the device tree and on the cards, a
// registry save beside registry.reg - are gone once the unit has powered on, and those of the
// programs a reset killed once it has booted again; a user's files of similar names stay.
#include "DeviceUnitFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The pid of a process that has ended, as the writer of a cut's leftover has.
std::string endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

void touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "half of a copy";
}

class LeftoverTest : public DeviceUnitFixture {};

TEST_F(LeftoverTest, PowerOnRemovesWhatCutsLeftAndNothingElse)
{
    const std::string pid = endedPid();
    const std::vector<fs::path> leftovers = {
        deviceTree / ("DataStorage/.SConfig.cfg.part-" + pid + "-1"),
        deviceTree / (".SConfig.cfg.part-" + pid + "-2"),
        root / ("cards/sd/Navi/.map.dat.part-" + pid + "-7"),
        root / ("cards/usb/.song.mp3.part-" + pid + "-1"),
        root / (".registry.reg.tmp-" + pid),
    };
    const std::vector<fs::path> userFiles = {
        deviceTree / ("DataStorage/SConfig.cfg.part-" + pid + "-1"),
        deviceTree / ("DataStorage/.SConfig.cfg.part-" + pid),
        root / ("cards/sd/.notes.tmp-" + pid + ".txt"),
        root / ("keep/.registry.reg.tmp-" + pid),  // below the registry's folder: not its save
    };
    for (const fs::path& file : leftovers)
        touch(file);
    for (const fs::path& file : userFiles)
        touch(file);
    powerUp();
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : userFiles)
        EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(logged("kernel removed 5 temporary files left by an interrupted write: ")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged((deviceTree / ("DataStorage/.SConfig.cfg.part-" + pid + "-1")).string()));

    // A boot with nothing left over says nothing about it.
    shutDown();
    log.clear();
    powerUp();
    EXPECT_FALSE(logged("temporary file"));
}

TEST_F(LeftoverTest, AResetRemovesWhatTheKilledProgramsWereWriting)
{
    addProgram("\\ResidentFlash\\Resetter.exe");
    powerUp();
    const fs::path copy = deviceTree / ("DataStorage/.SConfig.cfg.part-" + endedPid() + "-3");
    touch(copy);
    start("\\ResidentFlash\\Resetter.exe", "reset");
    kernel->runUntilIdle();
    ASSERT_EQ(devices->hardware().Resets(), 1);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(logged("kernel removed 1 temporary file left by an interrupted write: " + copy.string()))
        << ::testing::PrintToString(log);
}

}  // namespace
