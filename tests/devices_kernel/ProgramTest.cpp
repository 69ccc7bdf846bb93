// Programs started by device path (CreateProcess from manifests), the process snapshot, and
// the unit's power: boot and ResetSystem.
#include "DeviceUnitFixture.h"

#include <ce/winbase.h>

#include <algorithm>
#include <fstream>

class ProgramTest : public DeviceUnitFixture {};

TEST_F(ProgramTest, CreateProcessRunsTheManifestsProgramUnderTheStoredName)
{
    addProgram("\\ResidentFlash\\Spawner.exe");
    addProgram("\\ResidentFlash\\Apps\\Child.exe");
    powerUp();
    // Written in another case, as CE allows: the unit shows the names as stored.
    start("\\ResidentFlash\\Spawner.exe", "spawn \\residentflash\\APPS\\child.EXE child hello");
    EXPECT_EQ(logOf("Spawner.exe"), (Rows{"process Spawner.exe", "process Child.exe (child)", "child ended 7"}));
    EXPECT_EQ(logOf("Child.exe"),
              (Rows{"command line child hello", "module \\residentflash\\APPS\\Child.exe", "manifest set"}));
    EXPECT_EQ(events("start Child.exe").size(), 1u);
}

TEST_F(ProgramTest, WhatCannotBeStartedFailsWithItsErrorAndIsTraced)
{
    addProgram("\\ResidentFlash\\Spawner.exe");
    std::ofstream(deviceTree / "ResidentFlash" / "Broken.exe") << "program = no_such_host_program\n";
    std::ofstream(deviceTree / "ResidentFlash" / "Empty.exe") << "# names no program\n";
    powerUp();
    struct Case {
        const char* path;
        DWORD error;
    };
    for (const Case& c : {Case{"\\ResidentFlash\\Apps\\Nope.exe", ERROR_FILE_NOT_FOUND},
                          Case{"\\ResidentFlash\\Broken.exe", ERROR_FILE_NOT_FOUND},
                          Case{"\\ResidentFlash\\Empty.exe", ERROR_BAD_EXE_FORMAT},
                          Case{"\\ResidentFlash", ERROR_ACCESS_DENIED},
                          Case{"\\..\\device\\ResidentFlash\\Spawner.exe", ERROR_ACCESS_DENIED}}) {
        log.clear();
        trace.clear();
        start("\\ResidentFlash\\Spawner.exe", std::string("spawn ") + c.path);
        EXPECT_EQ(logOf("Spawner.exe"), (Rows{"CreateProcess failed " + std::to_string(c.error)})) << c.path;
        EXPECT_EQ(events("start failed"),
                  (Rows{"start failed \"" + std::string(c.path) + "\" error=" + std::to_string(c.error)}))
            << c.path;
    }
    EXPECT_TRUE(logged("refused")) << "the escape attempt is in the debug log";
    std::uint32_t error = 0;
    EXPECT_EQ(devices->startProgram("\\ResidentFlash\\Apps\\Nope.exe", "", &error), 0u);
    EXPECT_EQ(error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProgramTest, FileHandlesCloseWithCloseHandleAndNeverShareSnapshotValues)
{
    addProgram("\\ResidentFlash\\Handles.exe");
    powerUp();
    start("\\ResidentFlash\\Handles.exe", "handles");
    Rows seen = logOf("Handles.exe");
    ASSERT_EQ(seen.size(), 7u);
    // The file API's refusal reaches the unit's debug log under the program's name.
    EXPECT_EQ(seen[5].rfind("files: refused device path \"\\..\\..\\etc\": ", 0), 0u) << seen[5];
    seen.erase(seen.begin() + 5);
    EXPECT_EQ(seen, (Rows{"distinct 1", "close file 1", "close file again 0 6", "snapshot still open 1",
                          "close snapshot 1", "escape 0xFFFFFFFF"}));
}

TEST_F(ProgramTest, BootStartsTheConfiguredProgram)
{
    addProgram("\\ResidentFlash\\Boot.exe");
    powerUp("\\ResidentFlash\\Boot.exe", "idle");
    EXPECT_NE(devices->boot(), 0u);
    kernel->runUntilIdle();
    EXPECT_EQ(logOf("Boot.exe"), (Rows{"up"}));
    EXPECT_TRUE(traced("boot \"\\ResidentFlash\\Boot.exe\""));
}

TEST_F(ProgramTest, ResetSystemEndsEveryProcessAndBootsAgainWithoutTimePassing)
{
    for (const char* program : {"Boot.exe", "Other.exe", "Devices.exe", "Resetter.exe"})
        addProgram(std::string("\\ResidentFlash\\") + program);
    powerUp("\\ResidentFlash\\Boot.exe", "idle");
    devices->boot();
    start("\\ResidentFlash\\Other.exe", "idle");
    start("\\ResidentFlash\\Devices.exe", "devices");
    ASSERT_EQ(devices->hardware().Brightness(), 7);
    const unitkernel::UnitMs before = kernel->now();
    start("\\ResidentFlash\\Resetter.exe", "reset");

    EXPECT_EQ(kernel->now(), before);
    EXPECT_EQ(logOf("Resetter.exe"), (Rows{"resetting"})) << "the unit restarts right after the call returns";
    EXPECT_EQ(logOf("Boot.exe"), (Rows{"up", "up"}));
    std::vector<std::string> alive;
    for (const unitkernel::ProcessInfo& p : kernel->processes()) {
        if (p.alive)
            alive.push_back(p.exe);
    }
    EXPECT_EQ(alive, (Rows{"Boot.exe"}));
    const Rows power = events("exit ");
    ASSERT_EQ(power.size(), 4u) << "the first boot program, Other, Devices and the resetter ended";
    // Devices ended by itself; the reset ends the others in the order they were started, however
    // the host happens to report their ends, so that two runs trace the same.
    const char* order[] = {"exit Devices.exe ", "exit Boot.exe ", "exit Other.exe ", "exit Resetter.exe "};
    for (std::size_t i = 0; i < power.size(); ++i)
        EXPECT_EQ(power[i].rfind(order[i], 0), 0u) << power[i];
    // Counters survive the restart; what the programs set goes back to the power-on state.
    EXPECT_EQ(devices->hardware().Resets(), 1);
    EXPECT_EQ(devices->hardware().Brightness(), 10);
    EXPECT_TRUE(devices->remoteEnabled());
    EXPECT_TRUE(traced("io Resetter.exe ResetSystem"));
    EXPECT_TRUE(traced("reset"));
}

// With a dozen programs killed at once the host reports their ends in a different order nearly
// every time; the trace must not show it: the exits follow the order the programs started.
TEST_F(ProgramTest, ResetTracesTheEndsInStartOrderHoweverTheHostReportsThem)
{
    addProgram("\\ResidentFlash\\Boot.exe");
    addProgram("\\ResidentFlash\\Idle.exe");
    addProgram("\\ResidentFlash\\Resetter.exe");
    powerUp("\\ResidentFlash\\Boot.exe", "idle");
    devices->boot();
    // Each round ends with the boot program started again, which the next reset ends first.
    for (int round = 0; round < 3; ++round) {
        trace.clear();
        for (int i = 0; i < 12; ++i)
            start("\\ResidentFlash\\Idle.exe", "idle");
        start("\\ResidentFlash\\Resetter.exe", "reset");
        std::vector<unsigned long> ended;
        for (const std::string& row : events("exit ")) {
            const std::size_t at = row.find(" pid=");
            ASSERT_NE(at, std::string::npos) << row;
            ended.push_back(std::stoul(row.substr(at + 5)));
        }
        ASSERT_EQ(ended.size(), 14u) << "round " << round;
        EXPECT_TRUE(std::is_sorted(ended.begin(), ended.end())) << "round " << round;
        EXPECT_EQ(devices->hardware().Resets(), round + 1);
    }
}
