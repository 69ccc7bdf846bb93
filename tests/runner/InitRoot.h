// A unit root laid out by `unit init` (with the stand-ins' pictures) for a whole test suite:
// SetUpTestSuite lays it out at BASE/unit-root in a fresh temporary folder BASE, named after
// the suite and the test process, and TearDownTestSuite removes BASE.
#pragma once

#include "layout/UnitInit.h"
#include "skin/HomedeckSkin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace sim {

inline std::filesystem::path layOutSuiteRoot(const std::string& name)
{
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const InitReport report = UnitInit(InitOptions{}, &HomedeckSkin::writeAll).run(base / "unit-root");
    EXPECT_TRUE(report.ok) << report.error;
    return base;
}

}  // namespace sim
