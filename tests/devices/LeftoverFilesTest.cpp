// The temporary files a cut leaves beside their targets: which names are leftovers, and a sweep
// that removes exactly those (of processes that have ended) and nothing else.
#include "TempFolder.h"

#include <devices/AtomicFile.h>
#include <devices/LeftoverFiles.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using unit::LeftoverFiles;

namespace {

// The pid of a process that has ended, as the pid in a cut's leftover is.
long EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void Touch(const fs::path& file, const std::string& text = "partial")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LeftoverFiles, NamesOfTheTwoFormsAndNothingElse)
{
    struct Case {
        const char* name;
        long pid;
    };
    const Case cases[] = {
        {".SConfig.cfg.part-4242-1", 4242},
        {".registry.reg.tmp-17", 17},
        {".a.b.c.part-9-12", 9},
        {".x.tmp-5.part-8-1", 8},
        {".registry.reg.damaged.tmp-31", 31},
        {"SConfig.cfg.part-4242-1", 0},  // no leading dot: a user's file
        {"..part-1-1", 0},               // no NAME
        {".tmp-12", 0},
        {".notes.part-12", 0},           // no copy number
        {".notes.part-12-", 0},
        {".notes.part-x-1", 0},
        {".notes.part-012-1", 0},
        {".notes.tmp-", 0},
        {".notes.tmp-12.bak", 0},
        {".notes.tmp-12a", 0},
        {".notes.part-1-1 ", 0},
        {".notes.tmp-12345678901", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftoverFiles::LeftoverPid(c.name), c.pid) << c.name;
    EXPECT_EQ(LeftoverFiles::CopyTemporary("/r/DataStorage/SConfig.cfg", 12, 3),
              fs::path("/r/DataStorage/.SConfig.cfg.part-12-3"));
    EXPECT_EQ(LeftoverFiles::ReplaceTemporary("/r/registry.reg", 77), fs::path("/r/.registry.reg.tmp-77"));
}

TEST(LeftoverFiles, ASweepRemovesTheLeftoversOfEndedProcessesOnly)
{
    TempFolder temp;
    const fs::path root = temp.Path();
    const std::string ended = std::to_string(EndedPid());
    const std::string alive = std::to_string(::getpid());
    const std::vector<fs::path> leftovers = {
        root / ("DataStorage/.SConfig.cfg.part-" + ended + "-1"),
        root / ("deep/er/still/.song.mp3.part-" + ended + "-24"),
        root / (".registry.reg.tmp-" + ended),
    };
    const std::vector<fs::path> kept = {
        root / ("DataStorage/SConfig.cfg.part-" + ended + "-1"),
        root / ("DataStorage/.notes.part-" + ended),
        root / ("DataStorage/.notes.tmp-" + ended + ".txt"),
        root / ("DataStorage/.being.written.part-" + alive + "-1"),  // its writer still runs
        root / "DataStorage/SConfig.cfg",
    };
    for (const fs::path& file : leftovers)
        Touch(file);
    for (const fs::path& file : kept)
        Touch(file);
    // A folder and a link with a leftover's name are not the unit's temporary files.
    fs::create_directories(root / ("DataStorage/.folder.tmp-" + ended));
    Touch(root / "outside/target.txt", "kept");
    fs::create_symlink(root / "outside/target.txt", root / ("DataStorage/.link.tmp-" + ended));

    unit::LeftoverSweep sweep;
    LeftoverFiles::Sweep(root, true, sweep);
    EXPECT_TRUE(sweep.problems.empty());
    std::vector<fs::path> removed = sweep.removed;
    std::sort(removed.begin(), removed.end());
    std::vector<fs::path> expected = leftovers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_directory(root / ("DataStorage/.folder.tmp-" + ended)));
    EXPECT_TRUE(fs::is_symlink(root / ("DataStorage/.link.tmp-" + ended)));
    EXPECT_TRUE(fs::exists(root / "outside/target.txt"));
    const std::string line = LeftoverFiles::Describe(sweep);
    EXPECT_EQ(line.rfind("removed 3 temporary files left by an interrupted write: ", 0), 0u) << line;

    // Not recursive: only the folder itself; a missing folder is no problem.
    Touch(root / ("sub/.a.tmp-" + ended));
    Touch(root / (".b.tmp-" + ended));
    unit::LeftoverSweep flat;
    LeftoverFiles::Sweep(root, false, flat);
    LeftoverFiles::Sweep(root / "missing", true, flat);
    EXPECT_EQ(flat.removed, std::vector<fs::path>{root / (".b.tmp-" + ended)});
    EXPECT_TRUE(flat.problems.empty());
    EXPECT_TRUE(fs::exists(root / ("sub/.a.tmp-" + ended)));
}

// What AtomicFile writes while it works is what a sweep recognises.
TEST(LeftoverFiles, AtomicFileWritesItsTemporaryUnderTheRecognisedName)
{
    TempFolder temp;
    const fs::path target = temp.Path() / "registry.reg";
    const fs::path temporary = LeftoverFiles::ReplaceTemporary(target, ::getpid());
    fs::create_directory(temporary);  // in the way: the write must fail on exactly this name
    std::string error;
    EXPECT_FALSE(unit::AtomicFile::Write(target, "REGEDIT4\n", &error));
    EXPECT_NE(error.find(temporary.string()), std::string::npos) << error;
}

}  // namespace
