// A fresh temporary folder for a unit root, removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sim {

class UnitRootFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's full name keep tests that run at the same time in separate
        // folders.
        base_ = std::filesystem::temp_directory_path() /
                ("sim-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
        // Only named, not created: some tests need an absent root, and others put a plain file
        // there.
        root_ = base_ / "unit-root";
    }

    void TearDown() override { std::filesystem::remove_all(base_); }

    // Gives an empty string for a file that cannot be opened, so compare against known content.
    static std::string readFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void writeFile(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the caller goes on.
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path base_;
    std::filesystem::path root_;
};

}  // namespace sim
