// A scenario's copy of a unit root: the unit's files and cards come along, the card link still
// reaches the copy's own card, the original's lock, port and token do not, and the copy goes away
// with it.
#include "TempRoot.h"

#include "runner/RootCopy.h"

#include <sys/stat.h>

namespace sim {
namespace {

namespace fs = std::filesystem;

class RootCopyTest : public TempRoot {};

TEST_F(RootCopyTest, CopiesTheUnitWithItsCardLinkRelative)
{
    write(root_ / "device" / "DataStorage" / "SConfig.cfg", "settings");
    write(root_ / "cards" / "sd" / "Navi" / "NaviA.exe", "program = standin\n");
    write(root_ / "unit.lock", "pid 1 (unit run)");
    write(root_ / "unit.port", "127.0.0.1 8800\n");
    write(root_ / "unit.token", "0123456789abcdef0123456789abcdef\n");
    write(root_ / "unit.token.new", "0123456789abcdef0123456789abcdef\n");

    std::string error;
    std::optional<RootCopy> copy = RootCopy::make(root_, error);
    ASSERT_TRUE(copy) << error;
    const fs::path c = copy->root();

    EXPECT_EQ(read(c / "device" / "DataStorage" / "SConfig.cfg"), "settings");
    EXPECT_EQ(read(c / "registry.reg"), read(root_ / "registry.reg"));
    const fs::path link = c / "device" / "SDMMC DISK";
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(fs::read_symlink(link), fs::path("../cards/sd"));
    // Through the link, the copy's own card image: a change there leaves the original alone.
    write(link / "Navi" / "NaviA.exe", "changed");
    EXPECT_EQ(read(root_ / "cards" / "sd" / "Navi" / "NaviA.exe"), "program = standin\n");
    EXPECT_FALSE(fs::exists(c / "unit.lock"));
    EXPECT_FALSE(fs::exists(c / "unit.port"));
    EXPECT_FALSE(fs::exists(c / "unit.token"));  // the live unit's secret stays where it is
    EXPECT_FALSE(fs::exists(c / "unit.token.new"));
}

TEST_F(RootCopyTest, GoesAwayWithoutTouchingTheOriginal)
{
    write(root_ / "cards" / "sd" / "Manual" / "a.csd", "manual");
    fs::path folder;
    {
        std::string error;
        std::optional<RootCopy> copy = RootCopy::make(root_, error);
        ASSERT_TRUE(copy) << error;
        folder = copy->root();
        RootCopy moved = std::move(*copy);
        EXPECT_EQ(moved.root(), folder);
        EXPECT_TRUE(fs::exists(folder / "device"));
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(read(root_ / "cards" / "sd" / "Manual" / "a.csd"), "manual");
}

// A named pipe would hold the copy up (or fail it): it is left out with a warning, the rest is copied.
TEST_F(RootCopyTest, SpecialFilesAreSkippedWithAWarning)
{
    write(root_ / "device" / "DataStorage" / "Homedeck.cfg", "home");
    ASSERT_EQ(::mkfifo((root_ / "device" / "DataStorage" / "SConfig.cfg").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((root_ / "cards" / "sd" / "pipe").c_str(), 0666), 0);

    std::string error;
    std::optional<RootCopy> copy = RootCopy::make(root_, error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(read(copy->root() / "device" / "DataStorage" / "Homedeck.cfg"), "home");
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy->root() / "device" / "DataStorage" / "SConfig.cfg")));
    ASSERT_EQ(copy->warnings().size(), 2u);
    std::string both = copy->warnings()[0] + "\n" + copy->warnings()[1];
    EXPECT_NE(both.find("skipped " + (root_ / "device" / "DataStorage" / "SConfig.cfg").string() +
                        ": a named pipe, not a file"),
              std::string::npos)
        << both;
    EXPECT_NE(both.find((root_ / "cards" / "sd" / "pipe").string()), std::string::npos) << both;
    EXPECT_TRUE(fs::is_fifo(root_ / "device" / "DataStorage" / "SConfig.cfg")) << "the original is left alone";
}

TEST_F(RootCopyTest, AMissingRootIsAClearError)
{
    std::string error;
    EXPECT_FALSE(RootCopy::make(base_ / "nowhere", error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

}  // namespace
}  // namespace sim
