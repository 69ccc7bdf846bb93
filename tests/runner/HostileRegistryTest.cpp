// Every `unit` command on a root whose registry.reg holds a hostile shape: one section 300,000
// levels deep, one 12,000 levels deep (both refused: a key lies at most 512 levels deep) and a
// key with 100,000 sub-keys. `unit init` (the repair), `unit script`, `unit shot`, `unit run`
// with `unit ctl` all do their work; the deep section is named by file and line, the rest of the
// file loads, and the unit's next save writes a file that loads again without a problem.
#include "UnitProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using unittest::Outcome;
using unittest::readFile;
using unittest::writeFile;

struct Shape {
    const char* name;
    std::string section;  // what is appended to the registry that `unit init` laid out
    std::string problem;  // the message for the section's line; "" when it loads cleanly
};

std::string deep(std::size_t depth)
{
    std::string line = "[HKEY_LOCAL_MACHINE";
    for (std::size_t i = 0; i < depth; ++i) {
        line += "\\d";
    }
    return line + "]\n\"Lost\"=dword:00000001\n";
}

std::string siblings(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "[HKEY_LOCAL_MACHINE\\Wide\\Key" + std::to_string(i) + "]\n";
    }
    return text;
}

class HostileRegistryTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        base_ = fs::temp_directory_path() / ("runner-hostile-registry-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }

    static Outcome unit(const std::vector<std::string>& args) { return unittest::runUnit(base_, args); }

    static fs::path base_;
};

fs::path HostileRegistryTest::base_;

const Shape& shape(int index)
{
    static const Shape shapes[] = {
        {"deep300000", deep(300000), "the key is 300000 levels deep, more than the 512 a key may have"},
        {"deep12000", deep(12000), "the key is 12000 levels deep, more than the 512 a key may have"},
        {"siblings100000", siblings(100000), ""},
    };
    return shapes[index];
}

// The 1-based number of the line where `needle` starts in `text`.
int lineOf(const std::string& text, const std::string& needle)
{
    const std::size_t at = text.find(needle);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// `unit run` on the root, `unit ctl` starts a program and finds its window, SIGTERM ends it.
void runAndAsk(const fs::path& root, const fs::path& scratch)
{
    const fs::path output = scratch / (root.filename().string() + ".run");
    const int port = unittest::freePort();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(UNIT_COMMAND, UNIT_COMMAND, "run", root.c_str(), "--port", std::to_string(port).c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A real-clock program: wait (at most 60 s) for it to announce its console.
    for (int i = 0; i < 600 && !fs::exists(root / "unit.port"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(fs::exists(root / "unit.port")) << readFile(output);
    const Outcome start = unittest::runUnit(scratch, {"ctl", root.string(), "start \"\\ResidentFlash\\Apps\\TextViewer.exe\""});
    EXPECT_EQ(start.status, 0) << start.out << start.err << readFile(output);
    const Outcome there = unittest::runUnit(scratch, {"ctl", root.string(), "expect window \"TEXT_VIEWER\""});
    EXPECT_EQ(there.status, 0) << there.out << there.err << readFile(output);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(output);
}

TEST_P(HostileRegistryTest, EveryCommandWorksAndTheRestOfTheFileLoads)
{
    const Shape& s = shape(GetParam());
    const fs::path root = base_ / s.name;
    ASSERT_EQ(unit({"init", root.string()}).status, 0);
    const fs::path file = root / "registry.reg";
    const std::string text = readFile(file) + "\n" + s.section + "\n[HKEY_LOCAL_MACHINE\\After]\n\"V\"=dword:00000002\n";
    writeFile(file, text);
    const int line = lineOf(text, s.section);

    // The repair names the section and keeps the file as it is (it changes nothing).
    const Outcome init = unit({"init", root.string()});
    EXPECT_EQ(init.status, 0) << init.out << init.err;
    if (!s.problem.empty()) {
        EXPECT_NE(init.out.find(file.string() + ":" + std::to_string(line) + ": " + s.problem), std::string::npos)
            << init.out.substr(0, 2000);
    }
    EXPECT_EQ(readFile(file), text);

    const fs::path picture = base_ / (std::string(s.name) + ".png");
    const Outcome shot = unit({"shot", root.string(), picture.string(), "--wait", "100"});
    EXPECT_EQ(shot.status, 0) << shot.out << shot.err;
    EXPECT_TRUE(fs::exists(picture));

    writeFile(file, text);  // whatever the unit wrote back, each command meets the shape
    runAndAsk(root, base_);

    // A scenario in place names the section's line, and a write saves the registry.
    writeFile(file, text);
    const fs::path scenario = base_ / (std::string(s.name) + ".scn");
    // Homedeck and Wardkeep boot on it and read their keys.
    writeFile(scenario, "registry \"After\" \"Written\" dword 3\nboot\nwait 2000\nexpect visible \"HX_HOMEDECK\"\n");
    const Outcome script = unit({"script", "--in-place", root.string(), scenario.string()});
    EXPECT_EQ(script.status, 0) << script.out.substr(0, 2000) << script.err;
    if (!s.problem.empty()) {
        EXPECT_NE(script.err.find(file.string() + ":" + std::to_string(line) + ": " + s.problem), std::string::npos)
            << script.err.substr(0, 2000);
    }
    const std::string saved = readFile(file);
    EXPECT_NE(saved.find("[HKEY_LOCAL_MACHINE\\After]\n\"V\"=dword:00000002\n\"Written\"=dword:00000003\n"),
              std::string::npos);
    EXPECT_EQ(saved.find("\\d\\d\\d"), std::string::npos) << "nothing of a refused section is written back";
    if (s.problem.empty()) {
        EXPECT_NE(saved.find("[HKEY_LOCAL_MACHINE\\Wide\\Key99999]"), std::string::npos);
    }

    const Outcome again = unit({"init", root.string()});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out.find("levels deep"), std::string::npos) << "the saved file loads without a problem";
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileRegistryTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(shape(info.param).name); });

}  // namespace
