// The registry through the Reg* API of real unit programs: kept in the kernel, written to
// registry.reg after every change, read again at power-on.
#include "DeviceUnitFixture.h"

#include <ce/winreg.h>

#include <fstream>

namespace fs = std::filesystem;


// Adds to the fixture a way to put a registry file in place. A test calls it before powerUp(),
// because the kernel reads registry.reg at power-on.
class RegistryTest : public DeviceUnitFixture {
protected:
    // The temporary stream is closed at the end of the statement, so the text is complete on disk
    // before powerUp() reads it. An existing file is replaced.
    void writeRegistry(const std::string& text) { std::ofstream(root / "registry.reg") << text; }
};

// Follows one set of values through both directions: Writer.exe stores them, the file text is
// checked while the unit is on, and Reader.exe reads them after a second power-on.
TEST_F(RegistryTest, WritesReachRegistryRegAtOnceAndSurviveAPowerCycle)
{
    addProgram("\\ResidentFlash\\Writer.exe");
    addProgram("\\ResidentFlash\\Reader.exe");
    powerUp();
    start("\\ResidentFlash\\Writer.exe", "regwrite");
    // Disposition 1 is REG_CREATED_NEW_KEY, so the key was not there before this run.
    EXPECT_EQ(logOf("Writer.exe"),
              (Rows{"create 0 disposition 1", "set ModelName 0", "set Index 0", "set Blob 0", "close 0", "flush 0"}));
    // The trace holds the changes alone: one row for the new key and three for the values. The
    // close and the flush add no "reg " row.
    EXPECT_EQ(events("reg "), (Rows{"reg Writer.exe Platform\\OS created",
                                     "reg Writer.exe Platform\\OS\\ModelName = \"WE900QL\"",
                                     "reg Writer.exe Platform\\OS\\Index = 7",
                                     "reg Writer.exe Platform\\OS\\Blob = hex:01,00,ff"}));
    // On disk while the unit still runs: a power cut now loses nothing.
    const std::string file = registryText();
    // The file spells out the root's full name, while the trace rows above leave it off.
    EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\Platform\\OS]"), std::string::npos) << file;
    EXPECT_NE(file.find("\"ModelName\"=\"WE900QL\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"Index\"=dword:00000007"), std::string::npos) << file;

    shutDown();
    powerUp();
    start("\\ResidentFlash\\Reader.exe", "regread");
    // Size 8 is seven characters plus the terminating zero. Types 1, 4 and 3 are REG_SZ, REG_DWORD
    // and REG_BINARY. For the missing value rc 2 is ERROR_FILE_NOT_FOUND, and type 0 and size 64
    // are what the client had put in before the call.
    EXPECT_EQ(logOf("Reader.exe"), (Rows{"open 0", "ModelName rc 0 type 1 size 8 data WE900QL",
                                         "Index rc 0 type 4 size 4 data 7",
                                         "Blob rc 0 type 3 size 3 data 0x1,0x0,0xFF", "Missing rc 2 type 0 size 64"}));
}

// The value comes from a file written by hand, whose text has no terminating zero, yet the size
// reported is 8 because the zero is counted. With a buffer of 4 the client gets "WE9" and a zero,
// and the '#' after it shows that the fifth byte was not touched.
TEST_F(RegistryTest, QueryBuffersGiveMoreDataAndAlwaysTerminateStrings)
{
    writeRegistry("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Platform\\OS]\n\"ModelName\"=\"WE900QL\"\n");
    addProgram("\\ResidentFlash\\Buffers.exe");
    powerUp();
    start("\\ResidentFlash\\Buffers.exe", "regbuffers");
    // ERROR_MORE_DATA (234) with the size needed; what fits is written and terminated.
    EXPECT_EQ(logOf("Buffers.exe"), (Rows{"buffer 0 rc 234 size 8 data #",
                                          "buffer 1 rc 234 size 8 data _#",
                                          "buffer 4 rc 234 size 8 data WE9_#",
                                          "buffer 7 rc 234 size 8 data WE900Q_#",
                                          "buffer 8 rc 0 size 8 data WE900QL_#",
                                          "buffer 9 rc 0 size 8 data WE900QL_##",
                                          "size query rc 0 size 8"}));
}

TEST_F(RegistryTest, DamagedLineIsReportedWithItsNumberAndTheRestLoads)
{
    writeRegistry("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Platform\\OS]\n\"ModelName\"=\"WE900QL\"\nthis is no value\n"
                  "\"Index\"=dword:00000007\n");
    addProgram("\\ResidentFlash\\Reader.exe");
    powerUp();
    EXPECT_TRUE(logged("registry.reg line 5: ")) << "the damaged line is named";
    start("\\ResidentFlash\\Reader.exe", "regread");
    const Rows read = logOf("Reader.exe");
    // Stops the test here if rows are missing, since the indexing below would run past the end.
    // Five rows are the "open" row and one for each of the four names the client asks for.
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[1], "ModelName rc 0 type 1 size 8 data WE900QL");
    // Index stands after the damaged line, so reading it proves that loading went on within the
    // same key.
    EXPECT_EQ(read[2], "Index rc 0 type 4 size 4 data 7");
}

// A section deeper than a key may lie is named by its line and skipped; the rest loads.
TEST_F(RegistryTest, TooDeepASectionIsReportedWithItsLineAndTheRestLoads)
{
    // The root is not counted as a level: the 300000 pieces added below are reported as exactly
    // 300000 levels.
    std::string deep = "[HKEY_LOCAL_MACHINE";
    for (int i = 0; i < 300000; ++i)
        deep += "\\d";
    writeRegistry("REGEDIT4\n\n" + deep + "]\n\"Lost\"=dword:1\n[HKEY_LOCAL_MACHINE\\Platform\\OS]\n"
                  "\"ModelName\"=\"WE900QL\"\n\"Index\"=dword:00000007\n");
    addProgram("\\ResidentFlash\\Reader.exe");
    powerUp();
    EXPECT_TRUE(logged("registry.reg line 3: the key is 300000 levels deep, more than the 512 a key may have"));
    EXPECT_TRUE(logged("registry.reg line 4: a value outside a valid [key]"));
    start("\\ResidentFlash\\Reader.exe", "regread");
    const Rows read = logOf("Reader.exe");
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[1], "ModelName rc 0 type 1 size 8 data WE900QL");
}

// RegCreateKeyEx deeper than 512 levels fails (ERROR_INVALID_PARAMETER) and creates nothing,
// whether the path comes in one call or a key deep down is the start of the next one.
TEST_F(RegistryTest, KeysLieAtMost512LevelsDeep)
{
    addProgram("\\ResidentFlash\\Deep.exe");
    powerUp();
    start("\\ResidentFlash\\Deep.exe", "regdepth");
    // 500 + 12 = 512 levels is still allowed. 512 + 1 and 500 + 13 both make 513 and fail with 87,
    // and a value may still be set on the key at level 512.
    EXPECT_EQ(logOf("Deep.exe"), (Rows{"500 levels 0", "12 more 0", "one more 87", "13 more 87", "value at 512 0"}));
    const std::string saved = registryText();
    // The last "\D" is level 500 and a to l are the twelve below it. Deepest must follow directly
    // under that section line.
    EXPECT_NE(saved.find("\\D\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l]\n\"Deepest\"=dword:00000001\n"), std::string::npos);
    // Neither of the two refused calls may have left the key m behind.
    EXPECT_EQ(saved.find("\\l\\m"), std::string::npos);
    shutDown();
    // Drops the rows of the first run, so that the check below sees just what the second power-on
    // reports.
    log.clear();
    powerUp();
    EXPECT_FALSE(logged("registry.reg line")) << "what was saved loads again without a problem";
}

// The client holds a handle to SOFTWARE\Test\Deep while its parent Test is deleted. Setting a
// value then gives 6 (ERROR_INVALID_HANDLE), but the handle can still be closed once; the second
// close fails.
TEST_F(RegistryTest, HandlesOfDeletedClosedOrInventedKeysFail)
{
    addProgram("\\ResidentFlash\\Handles.exe");
    powerUp();
    start("\\ResidentFlash\\Handles.exe", "reghandles");
    EXPECT_EQ(logOf("Handles.exe"), (Rows{"delete value missing 2", "delete key 0", "set on deleted 6", "close 0",
                                          "close again 6", "invented 6", "open missing 2"}));
    EXPECT_TRUE(traced("reg Handles.exe SOFTWARE\\Test deleted"));
    EXPECT_EQ(registryText().find("Test"), std::string::npos) << "the key and its sub-key are gone from the file";
}

// Changes made by the host through devices carry "unit" in the trace where a program's change
// carries the name of its exe. They reach the file and the programs in the same way.
TEST_F(RegistryTest, HostSetUpIsTracedAsTheUnitAndSeenByPrograms)
{
    addProgram("\\ResidentFlash\\Reader.exe");
    powerUp();
    EXPECT_EQ(devices->setRegistryString("\\Platform\\OS", "ModelName", "WE700"), ERROR_SUCCESS);
    EXPECT_EQ(devices->setRegistryDword("\\Platform\\OS", "Index", 3), ERROR_SUCCESS);
    EXPECT_EQ(devices->createRegistryKey("\\SOFTWARE\\XLK"), ERROR_SUCCESS);
    EXPECT_EQ(devices->deleteRegistryKey("\\SOFTWARE\\XLK"), ERROR_SUCCESS);
    // Deleting a value that is not there is an error, not a silent success.
    EXPECT_EQ(devices->deleteRegistryValue("\\Platform\\OS", "Nothing"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(traced("reg unit Platform\\OS\\ModelName = \"WE700\""));
    EXPECT_TRUE(traced("reg unit SOFTWARE\\XLK deleted"));
    EXPECT_NE(registryText().find("\"ModelName\"=\"WE700\""), std::string::npos);
    start("\\ResidentFlash\\Reader.exe", "regread");
    // Row 0 is "open 0", so ModelName is row 1. "WE700" and its zero make 6 bytes.
    EXPECT_EQ(logOf("Reader.exe").at(1), "ModelName rc 0 type 1 size 6 data WE700");
}

// A registry file the kernel cannot read is never replaced by what little it knows.
TEST_F(RegistryTest, UnreadableFileIsLeftAloneAndWritesStayInMemory)
{
    fs::create_directories(root / "registry.reg");  // exists, but is no file
    // A file inside keeps the directory from being empty, so it cannot be replaced unnoticed: the
    // test looks for it again after the writes.
    std::ofstream(root / "registry.reg" / "keep") << "precious";
    addProgram("\\ResidentFlash\\Writer.exe");
    addProgram("\\ResidentFlash\\Reader.exe");
    powerUp();
    EXPECT_TRUE(logged("changes are kept in memory only"));
    start("\\ResidentFlash\\Writer.exe", "regwrite");
    EXPECT_EQ(logOf("Writer.exe").back(), "flush 31") << "RegFlushKey says the registry could not be stored";
    EXPECT_TRUE(fs::exists(root / "registry.reg" / "keep"));
    // Runs without a power cycle in between, so the value can come from the kernel's memory though
    // registry.reg could not take it.
    start("\\ResidentFlash\\Reader.exe", "regread");
    EXPECT_EQ(logOf("Reader.exe").at(1), "ModelName rc 0 type 1 size 8 data WE900QL");
}
