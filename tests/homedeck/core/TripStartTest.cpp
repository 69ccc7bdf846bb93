/*
 * Runs StartTripProgram on a simulated unit and checks the copies and starts it records. Each test
 * first puts files or windows in place, then makes the call and compares the list of event
 * strings, which fixes both the actions and their order. The first line of trip.cfg selects a file
 * that is copied to \TEMP before the program starts. A refused line, a failed copy or an absent
 * configuration leaves the start as it is, while no_select.txt, an open trip window or a missing
 * executable prevents it.
 */
#include "support/CoreTest.h"

#include "common/AppTypes.h"

using Strings = std::vector<std::string>;

namespace {

const char kTripConfig[] = "\\SDMMC DISK\\TRIP\\trip.cfg";
const char kNoSelect[] = "\\SDMMC DISK\\TRIP\\no_select.txt";

class TripStartTest : public CoreTest {
protected:
    TripStartTest()
    {
        // An empty file is enough here: the start depends on the executable being present, as the
        // last test shows by removing it.
        unit.PutFile(AppExecutablePath(APP_TRIP), {});
        unit.MakeFolder("\\TEMP");
    }
};

TEST_F(TripStartTest, CopiesTheNamedFileToTempThenStartsTheTripProgram)
{
    // The second line must have no effect, and the carriage return must not end up in the copied
    // file's name.
    unit.PutTextFile(kTripConfig, "TripInfo.dat\r\nignored\r\n");
    unit.PutTextFile("\\SDMMC DISK\\TRIP\\TripInfo.dat", "new");
    // An older copy is already there, so reading back "new" shows that the copy overwrites it.
    unit.PutTextFile("\\TEMP\\TripInfo.dat", "old copy");
    global.StartTripProgram();
    EXPECT_EQ(Events(),
              (Strings{"copy \\SDMMC DISK\\TRIP\\TripInfo.dat \\TEMP\\TripInfo.dat", "start Trip.exe"}));
    EXPECT_EQ(unit.FileBytes("\\TEMP\\TripInfo.dat"), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

struct UnsafeLineCase {
    const char* line;
};

class TripUnsafeLineTest : public TripStartTest, public ::testing::WithParamInterface<UnsafeLineCase> {};

TEST_P(TripUnsafeLineTest, LineThatLeavesTheTripFolderCopiesNothingButTheTripProgramStarts)
{
    const std::vector<std::uint8_t> settings = {1, 2, 3, 4};
    // Joined to \TEMP, "..\SConfig.cfg" resolves to \SConfig.cfg. Both possible targets therefore
    // exist with known bytes, and the comparisons at the end show they were not overwritten.
    unit.PutFile("\\DataStorage\\SConfig.cfg", settings);
    unit.PutFile("\\SConfig.cfg", settings);
    unit.PutTextFile(kTripConfig, std::string(GetParam().line) + "\r\n");
    global.StartTripProgram();
    EXPECT_EQ(Events(), Strings{"start Trip.exe"});
    EXPECT_TRUE(unit.DebugContains("not a plain file name of the trip folder: nothing copied"));
    EXPECT_EQ(unit.FileBytes("\\DataStorage\\SConfig.cfg"), settings);
    EXPECT_EQ(unit.FileBytes("\\SConfig.cfg"), settings);
}

// Parent steps with either kind of slash, a leading separator, a drive prefix and an empty name
// are all refused.
INSTANTIATE_TEST_SUITE_P(Lines, TripUnsafeLineTest,
                         ::testing::Values(UnsafeLineCase{"..\\..\\DataStorage\\SConfig.cfg"},
                                           UnsafeLineCase{"..\\SConfig.cfg"}, UnsafeLineCase{"\\SConfig.cfg"},
                                           UnsafeLineCase{"../../DataStorage/SConfig.cfg"},
                                           UnsafeLineCase{"C:\\SConfig.cfg"}, UnsafeLineCase{""}));

TEST_F(TripStartTest, UnsafeLineIsLoggedWithoutItsControlCharacters)
{
    // The escape character 0x1b must reach the log as "?", while the printable rest, "[31mx",
    // stays as it is.
    unit.PutTextFile(kTripConfig, "..\\\x1b[31mx\n");
    global.StartTripProgram();
    EXPECT_TRUE(unit.DebugContains("trip.cfg names \"..\\?[31mx\""));
}

TEST_F(TripStartTest, FailedCopyDoesNotStopTheStart)
{
    // The line has no line end and is still read. Missing.dat is never created, so the copy fails
    // and is recorded as failed.
    unit.PutTextFile(kTripConfig, "Missing.dat");
    global.StartTripProgram();
    EXPECT_EQ(Events(),
              (Strings{"copy \\SDMMC DISK\\TRIP\\Missing.dat \\TEMP\\Missing.dat (failed)", "start Trip.exe"}));
}

TEST_F(TripStartTest, WithoutTripConfigurationTheProgramJustStarts)
{
    global.StartTripProgram();
    EXPECT_EQ(Events(), Strings{"start Trip.exe"});
}

TEST_F(TripStartTest, NoSelectFileKeepsTheTripProgramFromStartingAutomatically)
{
    // The file's presence counts, not its content. A usable trip.cfg lies beside it, so the empty
    // event list shows that the copy is left out as well.
    unit.PutTextFile(kNoSelect, "");
    unit.PutTextFile(kTripConfig, "TripInfo.dat");
    global.StartTripProgram();
    EXPECT_TRUE(Events().empty());
}

TEST_F(TripStartTest, RunningOrMissingTripProgramIsNotStarted)
{
    Open(APP_TRIP);
    global.StartTripProgram();
    EXPECT_TRUE(Events().empty());

    // With the window gone the program no longer counts as running, so the second half tests the
    // missing executable alone.
    unit.RemoveWindow("TRIP_MAIN");
    std::filesystem::remove(unit.HostPath(AppExecutablePath(APP_TRIP)));
    global.StartTripProgram();
    EXPECT_TRUE(Events().empty());
}

}  // namespace
