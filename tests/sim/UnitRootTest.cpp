// What `unit run`, `script` and `shot` are told about a root before they use it.
#include "UnitRootFixture.h"

#include "layout/RootLock.h"
#include "layout/UnitInit.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace sim {
namespace {

class UnitRootTest : public UnitRootFixture {
protected:
    // Runs without a skin generator, which init accepts. A failed ASSERT leaves only this helper;
    // the test that called it carries on.
    void layOut() { ASSERT_TRUE(UnitInit({}, nullptr).run(root_).ok); }

    // An empty result means that the check found no errors. Warnings are not seen here, so tests
    // that care about them call check() themselves.
    std::string firstError() const
    {
        const RootCheck check = UnitRoot(root_).check();
        return check.errors.empty() ? std::string() : check.errors.front();
    }
};

TEST_F(UnitRootTest, MissingAndForeignRoots)
{
    EXPECT_EQ(firstError(), root_.string() + " does not exist (lay out a unit with `unit init " + root_.string() + "`)");
    fs::create_directories(root_);
    EXPECT_NE(firstError().find("is not a unit root: it has no unit.conf"), std::string::npos);
}

TEST_F(UnitRootTest, DamagedRoots)
{
    layOut();
    EXPECT_TRUE(UnitRoot(root_).check().ok());

    writeFile(root_ / "unit.conf", "gps_port = 300\n");
    EXPECT_EQ(firstError(), (root_ / "unit.conf").string() + ":1: gps_port must be a number in 0..255");
    // An empty file is valid and every setting falls back to its default, so the configuration
    // error goes away and the next step can reach the check for the default boot program.
    writeFile(root_ / "unit.conf", "");

    fs::remove(root_ / "device" / "ResidentFlash" / "Homedeck.exe");
    EXPECT_NE(firstError().find("the boot program \\ResidentFlash\\Homedeck.exe is missing"), std::string::npos);
    layOut();

    // Takes the card image but leaves the link in device/, which now leads nowhere.
    fs::remove_all(root_ / "cards" / "sd");
    EXPECT_NE(firstError().find("\\SDMMC DISK leads to a card image that is gone"), std::string::npos);
    layOut();
    EXPECT_TRUE(UnitRoot(root_).check().ok());

    fs::remove(root_ / "registry.reg");
    EXPECT_NE(firstError().find("the registry"), std::string::npos);
    layOut();
    EXPECT_TRUE(UnitRoot(root_).check().ok()) << "init lays out a missing registry anew";

    writeFile(root_ / "registry.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Platform\\OS]\n\"ModelName\"=broken\n");
    const RootCheck check = UnitRoot(root_).check();
    EXPECT_TRUE(check.ok());
    ASSERT_EQ(check.warnings.size(), 1u);
    EXPECT_NE(check.warnings[0].find("registry.reg:4:"), std::string::npos) << check.warnings[0];
}

TEST_F(UnitRootTest, LayoutPathsFollowTheCardImages)
{
    // The root does not exist in this test, so the paths are worked out from the text alone,
    // without following the card link.
    const UnitRoot unitRoot(root_);
    EXPECT_EQ(unitRoot.layoutPath("\\ResidentFlash\\Apps\\Dmb.exe"), root_ / "device" / "ResidentFlash" / "Apps" / "Dmb.exe");
    EXPECT_EQ(unitRoot.layoutPath("\\SDMMC DISK\\Navi\\NaviC.exe"), root_ / "cards" / "sd" / "Navi" / "NaviC.exe");
    EXPECT_EQ(unitRoot.layoutPath("\\sdmmc disk\\x"), root_ / "cards" / "sd" / "x");
    EXPECT_EQ(unitRoot.layoutPath("\\USB DISK\\a\\b"), root_ / "cards" / "usb" / "a" / "b");
    // The card name must match a whole component: the extra S makes this an ordinary folder under
    // device/.
    EXPECT_EQ(unitRoot.layoutPath("\\SDMMC DISKS\\x"), root_ / "device" / "SDMMC DISKS" / "x");
}

TEST_F(UnitRootTest, LockIsExclusiveAndReleased)
{
    fs::create_directories(root_);
    std::string error;
    {
        auto first = RootLock::acquire(root_ / "unit.lock", "unit run", error);
        ASSERT_TRUE(first.has_value()) << error;
        EXPECT_FALSE(RootLock::acquire(root_ / "unit.lock", "unit script", error).has_value());
        EXPECT_EQ(error, "the unit is busy: pid " + std::to_string(::getpid()) + " (unit run) is using it");
        // Moving hands the lock over without a gap, so the next attempt still fails. It is freed
        // when the block ends.
        RootLock moved = std::move(*first);
        EXPECT_FALSE(RootLock::acquire(root_ / "unit.lock", "unit script", error).has_value());
    }
    EXPECT_TRUE(RootLock::acquire(root_ / "unit.lock", "unit script", error).has_value());
}

}  // namespace
}  // namespace sim
