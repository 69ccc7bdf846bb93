/*
 * Puts the unit configuration text format through its paces: serialize and parse are run against
 * each other, parse is fed hand-written text, and load is given a path that does not exist. A read
 * comes back as a UnitConfigRead that holds the settings, the keys the text left out and the
 * problems with their line numbers. The tests check these three apart, because a left-out key is
 * not a problem while a bad value is.
 */
#include "layout/UnitConfigFile.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(UnitConfigFile, RoundTripAndDefaults)
{
    // The values all differ from the defaults checked further down (port 3 against 7, bootloader 2
    // against 3), so a setting dropped on the way out or in shows up as a difference.
    UnitConfig config;
    config.bootProgram = "\\ResidentFlash\\Wardkeep.exe";
    config.gpsPort = 3;
    config.bootloaderVersion = 2;
    config.sdWriteProtect = true;
    config.clockStart = {2027, 12, 31, 23, 59, 58};
    const UnitConfigRead read = UnitConfigFile::parse(UnitConfigFile::serialize(config));
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.missingKeys.empty());
    EXPECT_EQ(read.config, config);

    const std::string text = UnitConfigFile::serialize(UnitConfig{});
    EXPECT_NE(text.find("boot_program = \\ResidentFlash\\Homedeck.exe\n"), std::string::npos);
    EXPECT_NE(text.find("gps_port = 7\n"), std::string::npos);
    EXPECT_NE(text.find("bootloader_version = 3\n"), std::string::npos);
    EXPECT_NE(text.find("sd_write_protect = 0\n"), std::string::npos);
    EXPECT_NE(text.find("clock_start = 2026-01-01 10:00:00\n"), std::string::npos);
}

TEST(UnitConfigFile, LenientLayoutStrictSettings)
{
    // Key case, blanks, tabs and CRLF endings do not matter, and a time without seconds gets :00.
    // The absent keys are listed, yet ok() stays true.
    const UnitConfigRead read = UnitConfigFile::parse("# comment\r\n\n  GPS_Port\t=  5  \r\nclock_start = 2026-03-01 08:30\n");
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.config.gpsPort, 5u);
    EXPECT_EQ(read.config.clockStart, (LocalDateTime{2026, 3, 1, 8, 30, 0}));
    EXPECT_EQ(read.missingKeys, (std::vector<std::string>{"version", "boot_program", "bootloader_version", "sd_write_protect"}));
}

struct BadConfig {
    const char* text;
    int line;
    const char* messagePart;
};

TEST(UnitConfigFile, ProblemsWithTheirLines)
{
    const BadConfig cases[] = {
        {"gps_prot = 7\n", 1, "unknown setting 'gps_prot'"},
        {"# x\ngps_port = 7\ngps_port = 8\n", 3, "'gps_port' is set twice"},
        {"gps_port = 256\n", 1, "gps_port must be a number in 0..255"},
        {"gps_port = seven\n", 1, "gps_port must be a number"},
        {"bootloader_version = -1\n", 1, "bootloader_version must be a number in 0..4294967295"},
        {"sd_write_protect = 2\n", 1, "sd_write_protect must be 0 or 1"},
        {"boot_program = Homedeck.exe\n", 1, "boot_program must be a device path that starts with a backslash"},
        {"boot_program = \\a\\..\\b.exe\n", 1, "'.' or '..' component"},
        {"clock_start = 2026-02-30 10:00\n", 1, "clock_start must be YYYY-MM-DD HH:MM[:SS]: no such date"},
        {"clock_start = 10:00\n", 1, "clock_start must be"},
        {"version = 2\n", 1, "version 2 is not a layout this program knows"},
        {"\n\njust words\n", 3, "not a \"key = value\" line"},
    };
    for (const auto& c : cases) {
        const UnitConfigRead read = UnitConfigFile::parse(c.text);
        // Stops the test here if the list is empty, since the next lines index its first element.
        ASSERT_EQ(read.problems.size(), 1u) << c.text;
        EXPECT_EQ(read.problems[0].line, c.line) << c.text;
        EXPECT_NE(read.problems[0].message.find(c.messagePart), std::string::npos)
            << c.text << " -> " << read.problems[0].message;
    }
}

TEST(UnitConfigFile, MissingFileIsOneProblem)
{
    const UnitConfigRead read = UnitConfigFile::load("/nonexistent/unit.conf");
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].line, 0);
}

}  // namespace
}  // namespace sim
