// `expect screen` as a user meets it through `unit script`: a missing golden says how to make
// it, --update-golden writes it (once, and says so), a wrong golden fails with the count and
// the box of the difference and leaves the actual and the difference picture beside the trace,
// rectangles and tolerances, and goldens that are damaged or shared.
#include <unitgraphics/PngCodec.h>

#include "UnitProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using unittest::Outcome;
using unittest::quote;
using unittest::readFile;
using unittest::writeFile;

// The lines of `text` that start with `prefix`.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A search that starts at 0 and goes backwards can match at index 0 only, so this is a
        // starts-with test; a line with blanks before the prefix is left out.
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// What a failing check says about a picture that differs.
struct Difference {
    // The pixels that differ, not the number allowed; the allowed number is matched but not kept.
    long count = 0;
    // In screen coordinates even when only a rectangle was compared: for a rectangle at 60 199,
    // the picture's own corner pixel is 60 199 here, not 0 0.
    int x = 0, y = 0, w = 0, h = 0;
    fs::path golden, actual, diff;
};

// Takes the first matching line of the output. Checks that fail for another reason, such as a
// missing golden or unequal sizes, are worded differently and give no match, so callers assert the
// result before they read it.
std::optional<Difference> differenceIn(const std::string& out)
{
    // Accepts both "1 pixel differs" and "2 pixels differ". Paths are matched as runs without
    // white space, so the temporary folder must have no blank in its name. The pattern is built
    // once and kept.
    static const std::regex line(R"((\d+) pixels? differs? from (\S+) \((\d+) allowed\), within (\d+) (\d+) (\d+) (\d+) )"
                                 R"(\(x y w h on the screen\); actual: (\S+), difference: (\S+)\n)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) {
        return std::nullopt;
    }
    // Group 3, the allowed count, is skipped: the box is groups 4 to 7 and the difference picture
    // is group 9. The order here must follow the order of the fields.
    return Difference{std::stol(m[1]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]),
                      m[2].str(),       m[8].str(),       m[9].str()};
}

const char* const homeAt0941 = "clock 2026-05-14 09:41:00\nboot\nwait 6000\n";
// Two lines long: inserting it moves a later check down by two. The wait lets the bar appear
// before the screen is compared.
const char* const volumeBarUp = "hardkey 0x78\nwait 100\n";

// Runs the real command as a separate process and judges it by exit status, output and files.
// Laying out a unit root is done once and shared by the tests; scenarios, goldens and pictures go
// to a folder per test, so one test's goldens cannot satisfy another's checks.
class GoldenScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test programs that run at the same time apart. Ids are reused, so a
        // folder left by an earlier process is removed first.
        base_ = fs::temp_directory_path() / ("runner-golden-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "cwd");
        root_ = base_ / "unit-root";
        const Outcome init = unit({"init", root_.string()});
        ASSERT_EQ(init.status, 0) << init.out << init.err;
    }

    static void TearDownTestSuite() { fs::remove_all(base_); }

    // Runs `unit ARGS...` in the folder `cwd` (base/cwd unless given) and waits for it.
    static Outcome unit(const std::vector<std::string>& args, const fs::path& cwd = {})
    {
        // Counts runs across the whole program, so no run overwrites an earlier one's output. It
        // is raised for the first name only, which pairs out3 with err3.
        static int count = 0;
        const fs::path out = base_ / ("out" + std::to_string(++count));
        const fs::path err = base_ / ("err" + std::to_string(count));
        // The folder is changed inside the shell that std::system starts, so the test's own
        // current folder stays as it is. With "&&", a folder that cannot be entered gives a
        // failing status instead of a run in the wrong place.
        std::string command = "cd " + quote((cwd.empty() ? base_ / "cwd" : cwd).string()) + " && " + quote(UNIT_COMMAND);
        for (const std::string& arg : args) {
            command += " " + quote(arg);
        }
        // With no input to read, a command that asks for some gets end of file at once and cannot
        // hang the test.
        command += " >" + quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
        const int status = std::system(command.c_str());
        // -1 cannot be an exit status, so a shell that ended by a signal matches neither the 0 nor
        // the 1 the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
    }

    static Outcome script(const fs::path& scenario, std::vector<std::string> options = {}, const fs::path& cwd = {})
    {
        std::vector<std::string> args = {"script", root_.string(), scenario.string()};
        args.insert(args.end(), options.begin(), options.end());
        return unit(args, cwd);
    }

    // A folder of its own for each test.
    fs::path folder() const
    {
        // Named after the running test, so repeated calls within one test give the same folder;
        // creating it again does nothing.
        const fs::path path = base_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(path);
        return path;
    }

    // Static because the suite's set-up runs before a fixture object exists.
    static fs::path base_;
    static fs::path root_;
};

fs::path GoldenScreenTest::base_;
fs::path GoldenScreenTest::root_;

// Runs one scenario four times: without goldens it fails, with the option it writes both, with the
// option again it writes nothing, and without the option it then holds.
TEST_F(GoldenScreenTest, AMissingGoldenSaysHowToMakeItAndUpdateWritesItOnce)
{
    const fs::path suite = folder() / "suite";
    // Its folder is not created here, so the update has to create it.
    const fs::path elsewhere = folder() / "elsewhere" / "home.png";
    const fs::path scenario = suite / "home.scn";
    // One golden beside the scenario (relative), one at a host path of its own (absolute).
    writeFile(scenario, std::string(homeAt0941) + "expect screen \"home.png\"\nexpect screen \"" + elsewhere.string() +
                            "\"\n");
    const fs::path out = folder() / "out";
    fs::create_directories(out);

    const Outcome missing = script(scenario, {"--trace", (out / "home.trace").string()});
    EXPECT_EQ(missing.status, 1) << missing.out << missing.err;
    EXPECT_NE(missing.out.find("there is no golden picture " + (suite / "home.png").string() +
                               ": run with --update-golden to create it; actual: " + (out / "home.actual.png").string()),
              std::string::npos)
        << missing.out;
    const gfx::Surface actual = gfx::PngCodec::decodeFile(out / "home.actual.png");
    EXPECT_EQ(actual.width(), 800);
    EXPECT_EQ(actual.height(), 480);
    // With no golden there was nothing to compare, hence no difference picture.
    EXPECT_FALSE(fs::exists(out / "home.diff.png"));
    EXPECT_TRUE(fs::exists(out / "home.2.actual.png")) << "a second picture of one name does not hide the first";

    const Outcome update = script(scenario, {"--update-golden"});
    EXPECT_EQ(update.status, 0) << update.out << update.err;
    EXPECT_EQ(linesStarting(update.out, "golden"),
              (std::vector<std::string>{"golden updated: " + (suite / "home.png").string(),
                                        "golden updated: " + elsewhere.string()}))
        << update.out;
    // The golden is the screen the failing run saw.
    EXPECT_EQ(readFile(suite / "home.png"), readFile(out / "home.actual.png"));
    EXPECT_EQ(readFile(elsewhere), readFile(out / "home.actual.png"));

    const Outcome again = script(scenario, {"--update-golden"});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    // Silence is the proof that goldens which already agree are not reported as updated.
    EXPECT_TRUE(linesStarting(again.out, "golden").empty()) << again.out;
    EXPECT_EQ(readFile(suite / "home.png"), readFile(out / "home.actual.png"));

    const Outcome holds = script(scenario);
    EXPECT_EQ(holds.status, 0) << holds.out << holds.err;
    EXPECT_NE(holds.out.find("ok " + scenario.string() + " (2 checks)"), std::string::npos) << holds.out;
}

TEST_F(GoldenScreenTest, AWrongGoldenFailsWithTheCountTheBoxAndBothPictures)
{
    const fs::path suite = folder() / "suite";
    writeFile(suite / "make.scn", std::string(homeAt0941) + "expect screen \"home.png\"\n");
    ASSERT_EQ(script(suite / "make.scn", {"--update-golden"}).status, 0);
    // A minute later the clock reads 09:42: the golden of 09:41 is wrong in the last digit.
    writeFile(suite / "later.scn", "clock 2026-05-14 09:42:00\nboot\nwait 6000\nexpect screen \"home.png\"\n");
    const fs::path out = folder() / "out";
    fs::create_directories(out);
    // The trace is called later, yet the pictures below are called home: their names come from the
    // golden, their folder from the trace.
    const Outcome run = script(suite / "later.scn", {"--trace", (out / "later.trace").string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(":4: expect screen \"home.png\"\n  did not hold: "), std::string::npos) << run.out;
    const std::optional<Difference> d = differenceIn(run.out);
    ASSERT_TRUE(d) << run.out;
    EXPECT_EQ(d->golden, suite / "home.png");
    EXPECT_EQ(d->actual, out / "home.actual.png");
    EXPECT_EQ(d->diff, out / "home.diff.png");
    // The minutes' last digit, in the clock at the top left.
    EXPECT_GT(d->count, 20);
    // Loose limits around the digit. x + w is the first column after the box, so a limit of 200
    // allows column 199 as the last.
    EXPECT_GE(d->x, 100);
    EXPECT_LE(d->x + d->w, 200);
    EXPECT_LE(d->y + d->h, 70);

    // The pictures agree with the line: the actual differs from the golden in exactly the
    // pixels counted, all inside the box, and the difference picture marks exactly those.
    const gfx::Surface golden = gfx::PngCodec::decodeFile(suite / "home.png");
    const gfx::Surface actual = gfx::PngCodec::decodeFile(d->actual);
    const gfx::Surface diff = gfx::PngCodec::decodeFile(d->diff);
    // Asserted, not merely expected, because the loop reads pixels up to 799, 479 and must not run
    // on a smaller picture.
    ASSERT_EQ(actual.width(), 800);
    ASSERT_EQ(actual.height(), 480);
    ASSERT_EQ(diff.width(), 800);
    ASSERT_EQ(diff.height(), 480);
    long differing = 0;
    // The limits start beyond the opposite edges, so the first differing pixel sets all four.
    int minX = 800, minY = 480, maxX = -1, maxY = -1;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool differs = gfx::rgbOf(actual.pixel(x, y)) != gfx::rgbOf(golden.pixel(x, y));
            const gfx::Pixel marked = gfx::rgbOf(diff.pixel(x, y));
            // Magenta must appear exactly where the pictures differ, checked both ways. An
            // assertion stops at the first wrong pixel; an expectation could report up to 800 x
            // 480 = 384000 of them.
            ASSERT_EQ(marked == 0xFF00FFu, differs) << x << "," << y;
            if (!differs) {
                // Grey means three equal channels: 0x808080 passes, while magenta fails because
                // its green is 0.
                ASSERT_TRUE((marked >> 16) == (marked & 0xFF) && ((marked >> 8) & 0xFF) == (marked & 0xFF))
                    << "grey where the pictures agree, at " << x << "," << y;
                continue;
            }
            ++differing;
            minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
    }
    EXPECT_EQ(differing, d->count);
    EXPECT_EQ(minX, d->x);
    EXPECT_EQ(minY, d->y);
    // Both ends belong to the box, hence the 1: columns 120 to 131 are 12 wide.
    EXPECT_EQ(maxX - minX + 1, d->w);
    EXPECT_EQ(maxY - minY + 1, d->h);

    // Up to N differing pixels are allowed: N holds, N - 1 does not.
    writeFile(suite / "tolerant.scn", "clock 2026-05-14 09:42:00\nboot\nwait 6000\nexpect screen \"home.png\" tolerance " +
                                          std::to_string(d->count) + "\nexpect screen \"home.png\" tolerance " +
                                          std::to_string(d->count - 1) + "\n");
    const Outcome tolerant = script(suite / "tolerant.scn", {"--trace", (out / "tolerant.trace").string()});
    EXPECT_EQ(tolerant.status, 1) << tolerant.out << tolerant.err;
    EXPECT_EQ(tolerant.out.find(":4: expect screen"), std::string::npos) << tolerant.out;
    EXPECT_NE(tolerant.out.find(":5: expect screen"), std::string::npos) << tolerant.out;
    EXPECT_NE(tolerant.out.find(" (" + std::to_string(d->count - 1) + " allowed)"), std::string::npos) << tolerant.out;
}

TEST_F(GoldenScreenTest, ARectangleIsComparedAloneAndReportedWhereItIsOnTheScreen)
{
    const fs::path suite = folder() / "suite";
    // x, y, width, height: the right edge is 60 + 680 = 740 and the bottom 199 + 83 = 282, the
    // limits used for the box below.
    const std::string bar = "expect screen \"bar.png\" 60 199 680 83\n";
    writeFile(suite / "make.scn", std::string(homeAt0941) + volumeBarUp + bar);
    ASSERT_EQ(script(suite / "make.scn", {"--update-golden"}).status, 0);
    EXPECT_EQ(gfx::PngCodec::decodeFile(suite / "bar.png").width(), 680);
    EXPECT_EQ(gfx::PngCodec::decodeFile(suite / "bar.png").height(), 83);

    // A second press 500 ms later: level 10 instead of 9, inside the bar only. The same golden
    // against a rectangle of another size fails saying both sizes.
    writeFile(suite / "louder.scn", std::string(homeAt0941) + volumeBarUp + "wait 500\n" + volumeBarUp + bar +
                                        "expect screen \"bar.png\" 0 0 100 100\n");
    const fs::path shots = folder() / "shots";
    // The two presses are 100 + 500 = 600 ms apart, beyond the 400 ms within which Wardkeep drops
    // a second key.
    const Outcome run = script(suite / "louder.scn", {"--shots", shots.string()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const std::optional<Difference> d = differenceIn(run.out);
    ASSERT_TRUE(d) << run.out;
    EXPECT_GE(d->x, 60);
    EXPECT_GE(d->y, 199);
    EXPECT_LE(d->x + d->w, 740);
    EXPECT_LE(d->y + d->h, 282);
    EXPECT_EQ(d->actual, shots / "bar.actual.png") << "without --trace the pictures go to --shots";
    EXPECT_EQ(gfx::PngCodec::decodeFile(d->actual).width(), 680);
    EXPECT_EQ(gfx::PngCodec::decodeFile(d->diff).height(), 83);
    // The line break straight after the actual picture shows that no difference picture is named:
    // pictures of unequal size are not compared pixel by pixel.
    EXPECT_NE(run.out.find("the golden picture " + (suite / "bar.png").string() +
                           " is 680 x 83, the picture compared is 100 x 100; actual: " +
                           (shots / "bar.2.actual.png").string() + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(gfx::PngCodec::decodeFile(shots / "bar.2.actual.png").width(), 100);
    EXPECT_FALSE(fs::exists(shots / "bar.2.diff.png"));
}

TEST_F(GoldenScreenTest, DamagedAndSharedGoldensFailClearly)
{
    const fs::path suite = folder() / "suite";
    writeFile(suite / "damaged.png", "not a picture");
    fs::create_directories(suite / "folder.png");
    // A header that claims 100000 x 100000 pixels (and no pixels after it): it is never decoded.
    writeFile(suite / "huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 29));
    writeFile(suite / "bad.scn", std::string(homeAt0941) +
                                     "expect screen \"damaged.png\"\nexpect screen \"folder.png\"\nexpect screen \"huge.png\"\n");
    // Without --trace or --shots the pictures go to the current folder.
    const fs::path cwd = folder() / "here";
    fs::create_directories(cwd);
    // Three bad goldens in one run: a failed check does not end the scenario, so each gets its own
    // message.
    const Outcome bad = script(suite / "bad.scn", {}, cwd);
    EXPECT_EQ(bad.status, 1) << bad.out << bad.err;
    EXPECT_NE(bad.out.find("the golden picture " + (suite / "damaged.png").string() +
                           " is no readable PNG (run with --update-golden to write it anew); actual: ./damaged.actual.png"),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("the golden picture " + (suite / "folder.png").string() + " is no file"), std::string::npos)
        << bad.out;
    // The file ends with its header, so these numbers can only come from the size stated there.
    EXPECT_NE(bad.out.find("the golden picture " + (suite / "huge.png").string() +
                           " is 100000 x 100000, the picture compared is 800 x 480"),
              std::string::npos)
        << bad.out;
    EXPECT_TRUE(fs::exists(cwd / "damaged.actual.png"));
    EXPECT_TRUE(fs::exists(cwd / "folder.actual.png"));

    // --update-golden replaces the damaged file, cannot replace a folder, and leaves no
    // half-written file behind.
    const Outcome update = script(suite / "bad.scn", {"--update-golden"});
    EXPECT_EQ(update.status, 1) << update.out << update.err;
    // The folder's check stands between these two, so its failure does not keep the later golden
    // from being written.
    EXPECT_EQ(linesStarting(update.out, "golden"),
              (std::vector<std::string>{"golden updated: " + (suite / "damaged.png").string(),
                                        "golden updated: " + (suite / "huge.png").string()}))
        << update.out;
    EXPECT_EQ(gfx::PngCodec::decodeFile(suite / "damaged.png").width(), 800);
    EXPECT_NE(update.out.find("could not be carried out: cannot write the golden picture " + (suite / "folder.png").string()),
              std::string::npos)
        << update.out;
    EXPECT_TRUE(fs::is_directory(suite / "folder.png"));
    for (const auto& entry : fs::directory_iterator(suite)) {
        EXPECT_EQ(entry.path().string().find(".writing-"), std::string::npos) << entry.path();
    }

    // Two checks that want other pictures under one golden would undo each other.
    writeFile(suite / "shared.scn", std::string(homeAt0941) + "expect screen \"shared.png\"\n" + volumeBarUp +
                                        "expect screen \"shared.png\"\n");
    const Outcome shared = script(suite / "shared.scn", {"--update-golden"});
    EXPECT_EQ(shared.status, 1) << shared.out << shared.err;
    EXPECT_EQ(linesStarting(shared.out, "golden").size(), 1u) << shared.out;
    EXPECT_NE(shared.out.find(":7: expect screen \"shared.png\"\n  did not hold: " + (suite / "shared.png").string() +
                              " was written by " + (suite / "shared.scn").string() +
                              ":4 in this run, with other pixels: give each picture its own golden"),
              std::string::npos)
        << shared.out;
}

}  // namespace
