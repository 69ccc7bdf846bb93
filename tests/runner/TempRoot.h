// A small unit root in a fresh temporary folder, removed after the test: the device tree, the
// two card images (the SD card in, through its relative link) and an empty registry. Enough for
// the parts of the runner that work on files; `unit init` makes the real thing.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sim {

class TempRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        base_ = std::filesystem::temp_directory_path() /
                ("runner-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(base_);
        root_ = base_ / "root";
        std::filesystem::create_directories(root_ / "device" / "DataStorage");
        std::filesystem::create_directories(root_ / "cards" / "sd");
        std::filesystem::create_directories(root_ / "cards" / "usb");
        std::filesystem::create_directory_symlink("../cards/sd", root_ / "device" / "SDMMC DISK");
        write(root_ / "registry.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Platform\\OS]\n\"ModelName\"=\"WE900QL\"\n");
    }

    void TearDown() override { std::filesystem::remove_all(base_); }

    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path base_;
    std::filesystem::path root_;
};

}  // namespace sim
