// The parts of `unit test` that need no unit: finding the scenarios and their fixed order, the
// shards, the filter, the records a run hands back, the summary line and the JUnit report.
#include "JUnitFile.h"

#include "runner/JUnitReport.h"
#include "runner/ScenarioDiscovery.h"
#include "runner/ScenarioFilter.h"
#include "runner/ScenarioRecord.h"
#include "runner/ShardSpec.h"
#include "runner/SuiteRunner.h"
#include "runner/SuiteSummary.h"
#include "runner/XmlText.h"
#include "unitcli/ScenarioLimitText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <numeric>
#include <set>

namespace sim {
namespace {

namespace fs = std::filesystem;

// Discovery is tested on real files. touch() makes them, and relatives() reduces what was found to
// the paths, so that order and content are compared in one step.
class SuiteDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A prefix different from the one of the command tests keeps the folders of both fixtures
        // apart.
        base_ = fs::temp_directory_path() /
                ("suite-parts-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    void touch(const std::string& relative)
    {
        fs::create_directories((base_ / relative).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before discovery looks for it.
        std::ofstream(base_ / relative) << "boot\n";
    }

    // Keeps the order of discovery, since that order is what most callers compare.
    static std::vector<std::string> relatives(const std::vector<SuiteScenario>& found)
    {
        std::vector<std::string> out;
        for (const SuiteScenario& s : found) {
            out.push_back(s.relative);
        }
        return out;
    }

    fs::path base_;
};

TEST_F(SuiteDiscoveryTest, FindsScenariosInEverySubfolderInByteOrder)
{
    // Given out of order on purpose, with two names that do not end in .scn and must not be found.
    for (const char* file : {"b.scn", "a/z.scn", "a.scn", "B.scn", "a/deep/er/x.scn", "notes.txt", "a/old.scn.bak",
                             "a-b.scn"}) {
        touch(file);
    }
    // The extension alone is not enough: an entry must also be a file.
    fs::create_directories(base_ / "folder.scn");  // a folder, not a scenario
    std::string error;
    const auto found = ScenarioDiscovery::find({base_}, error);
    ASSERT_TRUE(found) << error;
    // Byte order: upper case before lower, "-" and "." before "/".
    EXPECT_EQ(relatives(*found),
              (std::vector<std::string>{"B.scn", "a-b.scn", "a.scn", "a/deep/er/x.scn", "a/z.scn", "b.scn"}));
    // Index 3 is a/deep/er/x.scn in the sorted list above. The file keeps the path given to find()
    // in front, while relative leaves it out.
    EXPECT_EQ((*found)[3].file, base_ / "a" / "deep" / "er" / "x.scn");
    EXPECT_EQ((*found)[3].folder(), (base_ / "a" / "deep" / "er").generic_string());
}

TEST_F(SuiteDiscoveryTest, PathsKeepTheirOrderAndAFileReachedTwiceRunsOnce)
{
    touch("one/x.scn");
    touch("one/y.scn");
    touch("two/a.scn");
    std::string error;
    // y.scn can be reached through the folder one and by its own path.
    const auto found = ScenarioDiscovery::find({base_ / "two", base_ / "one", base_ / "one" / "y.scn"}, error);
    ASSERT_TRUE(found) << error;
    // Sorting applies within one given path. The folder two was given first, so its a.scn leads
    // although "one" sorts before "two".
    EXPECT_EQ(relatives(*found), (std::vector<std::string>{"a.scn", "x.scn", "y.scn"}));
    EXPECT_EQ((*found)[0].pathIndex, 0u);
    // The first way to reach a file counts: y.scn belongs to path 1, the folder, and not to path
    // 2, where it was named itself.
    EXPECT_EQ((*found)[2].pathIndex, 1u);

    // A file given itself is the scenario, whatever its name; its relative path is its name.
    touch("odd.txt");
    // The rule on the extension applies to what is found inside folders, not to a file that is
    // named directly.
    const auto single = ScenarioDiscovery::find({base_ / "odd.txt"}, error);
    ASSERT_TRUE(single) << error;
    EXPECT_EQ(relatives(*single), std::vector<std::string>{"odd.txt"});
}

TEST_F(SuiteDiscoveryTest, AMissingPathIsAnErrorAndAnEmptyFolderHasNoScenario)
{
    std::string error;
    EXPECT_FALSE(ScenarioDiscovery::find({base_ / "nowhere"}, error));
    EXPECT_NE(error.find("nowhere: no such file or folder"), std::string::npos) << error;

    // The folder exists but holds nothing. This goes through SuiteRunner::shardOf, which must turn
    // an empty suite into an error of its own.
    SuiteOptions options;
    options.paths = {base_};
    EXPECT_FALSE(SuiteRunner::shardOf(options, error));
    // error still held the message about "nowhere" before the call, so this text can only come
    // from shardOf.
    EXPECT_NE(error.find("no scenario (*.scn) in"), std::string::npos) << error;
}

TEST(ShardSpecTest, EveryScenarioIsInExactlyOneShardAndTheShardsAreBalanced)
{
    // Sizes from 0 to 23 in 1 to 6 shards include an empty suite and suites smaller than the
    // number of shards.
    for (std::size_t size = 0; size <= 23; ++size) {
        std::vector<std::size_t> suite(size);
        // Each element equals its position, so every scenario can be told apart.
        std::iota(suite.begin(), suite.end(), 0);
        for (std::size_t count = 1; count <= 6; ++count) {
            // A multiset keeps duplicates, so a scenario given to two shards makes the comparison
            // below fail; a set would hide it.
            std::multiset<std::size_t> seen;
            // The starting values are the far ends, so the first shard already replaces them where
            // its size differs.
            std::size_t smallest = size;
            std::size_t largest = 0;
            for (std::size_t index = 1; index <= count; ++index) {
                const std::vector<std::size_t> mine = ShardSpec(index, count).select(suite);
                seen.insert(mine.begin(), mine.end());
                smallest = std::min(smallest, mine.size());
                largest = std::max(largest, mine.size());
            }
            EXPECT_EQ(seen, std::multiset<std::size_t>(suite.begin(), suite.end())) << size << " in " << count;
            // Three scenarios in six shards give sizes 1, 1, 1, 0, 0, 0, a difference of 1. The
            // inner min keeps the unsigned subtraction from wrapping around.
            EXPECT_LE(largest - std::min(smallest, largest), 1u) << size << " in " << count;
        }
    }
}

TEST(ShardSpecTest, TheAssignmentTableOfTenScenariosInFourShards)
{
    const std::vector<std::string> suite = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Scenarios are dealt out in turn, not cut into blocks: shard 1 of 4 takes the positions 0, 4
    // and 8, which are a, e and i.
    const std::vector<std::vector<std::string>> expected = {
        {"a", "e", "i"}, {"b", "f", "j"}, {"c", "g"}, {"d", "h"}};
    for (std::size_t k = 1; k <= 4; ++k) {
        std::string error;
        const auto shard = ShardSpec::parse(std::to_string(k) + "/4", error);
        ASSERT_TRUE(shard) << error;
        // Shards are numbered from 1, the table from 0.
        EXPECT_EQ(shard->select(suite), expected[k - 1]) << k;
    }
}

TEST(ShardSpecTest, MalformedShardsAreRefused)
{
    // Besides broken syntax, these hold numbers out of range: the shard must lie between 1 and the
    // count, and the count must not be 0. Signs and blanks are refused as well.
    for (const char* text : {"", "3", "0/4", "5/4", "1/0", "a/b", "1/4/2", "-1/4", "1 /4", "2/"}) {
        std::string error;
        EXPECT_FALSE(ShardSpec::parse(text, error)) << text;
        // A refusal must come with a message.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ScenarioFilterTest, PatternsMatchTheRelativePathOrThePath)
{
    struct Case {
        // May hold several patterns separated by commas; one that matches is enough.
        const char* patterns;
        const char* relative;
        bool matched;
    };
    const Case cases[] = {
        {"homedeck/*", "homedeck/clock.scn", true},
        {"homedeck/*", "homedeck/sub/clock.scn", true},  // "*" takes "/" too
        {"homedeck/*", "wardkeep/clock.scn", false},
        {"*volume*", "wardkeep/volume_bar_touch.scn", true},
        {"launch_?avi.scn", "launch_navi.scn", true},
        {"launch_[mn]*", "launch_media.scn", true},
        {"launch_[!mn]*", "launch_media.scn", false},
        {"boot.scn,*/clock.scn", "homedeck/clock.scn", true},
        {"tests/scenarios/boot.scn", "boot.scn", true},  // the path as the lines name it
        {"clock", "homedeck/clock.scn", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto filter = ScenarioFilter::parse(c.patterns, error);
        ASSERT_TRUE(filter) << error;
        // The second argument is the path with the folder in front. The pattern
        // tests/scenarios/boot.scn matches this one and not the relative path. "clock" matches
        // neither, because a pattern has to cover the whole path.
        const std::string name = std::string("tests/scenarios/") + c.relative;
        EXPECT_EQ(filter->matches(c.relative, name), c.matched) << c.patterns << " on " << c.relative;
    }
    std::string error;
    // An empty pattern is an error, also between two commas, so it cannot quietly match nothing.
    EXPECT_FALSE(ScenarioFilter::parse("a,,b", error));
    EXPECT_FALSE(ScenarioFilter::parse("", error));
    // A filter made without patterns lets everything through.
    EXPECT_TRUE(ScenarioFilter().matches("anything.scn", "anything.scn"));
}

TEST(ScenarioRecordTest, ARecordReadsBackAsWrittenAndDamageIsRefused)
{
    ScenarioRecord a;
    // The blank in the name must survive the line format.
    a.file = "tests/scenarios/a b.scn";
    a.status = 1;
    a.lines = 12;
    a.checks = 9;
    a.checksHeld = 8;
    a.failures = 1;
    // Larger than 32 bits can hold, so a narrower type on the way would change it.
    a.unitMs = 123456789012ULL;
    a.stopped = "Spin.exe pid=3 has kept the turn";
    // The report holds an empty line and lines that look like the format's own "end" and
    // "scenario". They must come back as text and not close the record or open another.
    a.report = {"a.scn:4: expect window \"X\"", "  did not hold: there is no window \"X\"", "", "end", "scenario x"};
    // All other fields keep their defaults. The record follows a directly, so it also shows that
    // parsing finds the right end of a's report.
    ScenarioRecord b;
    b.file = "b.scn";
    std::string error;
    const auto back = ScenarioRecordFile::parse(ScenarioRecordFile::format({a, b}), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 2u);
    const ScenarioRecord& r = back->front();
    EXPECT_EQ(r.file, a.file);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines, 12u);
    EXPECT_EQ(r.checks, 9u);
    EXPECT_EQ(r.checksHeld, 8u);
    EXPECT_EQ(r.failures, 1u);
    EXPECT_EQ(r.unitMs, a.unitMs);
    EXPECT_EQ(r.stopped, a.stopped);
    EXPECT_EQ(r.report, a.report);
    EXPECT_EQ(back->back().file, "b.scn");

    const std::string whole = ScenarioRecordFile::format({a});
    // In turn: a record without its last four characters, as many as "end" and its newline have; a
    // field before any scenario; a word for a number; a report shorter than its announced three
    // lines; an unknown field.
    for (const std::string& damaged : {whole.substr(0, whole.size() - 4), std::string("status 1\n"),
                                       std::string("scenario x\nstatus one\nend\n"),
                                       std::string("scenario x\nreport 3\nonly one\n"),
                                       std::string("scenario x\ncolour red\nend\n")}) {
        EXPECT_FALSE(ScenarioRecordFile::parse(damaged, error)) << damaged;
    }
}

TEST(ScenarioLimitTextTest, LimitsAndDurations)
{
    std::string error;
    const auto both = ScenarioLimitText::parse("wall=90s,unit=2h", error);
    ASSERT_TRUE(both) << error;
    // Two hours are 2 * 3600 * 1000 = 7200000 ms. The limits are given here in the opposite order,
    // so each goes by its name and not by its place.
    EXPECT_EQ(both->unitMs, 2u * 3600 * 1000);
    EXPECT_EQ(both->wallMs, 90u * 1000);
    // Zero is accepted without a unit of time, while 10 without one is refused below. A limit that
    // is not named stays unset.
    const auto one = ScenarioLimitText::parse("unit=0", error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->unitMs, 0u);
    EXPECT_FALSE(one->wallMs);
    EXPECT_EQ(ScenarioLimitText::duration("250ms"), 250u);
    EXPECT_EQ(ScenarioLimitText::duration("3min"), 180000u);
    // Among the refused texts are a limit given twice, an unknown name, an unknown unit, a
    // fraction and a trailing comma. 99999999h would be about 3.6e14 ms and is refused as too
    // large.
    for (const char* bad : {"", "unit", "unit=", "unit=10", "unit=5d", "unit=1h,unit=2h", "cpu=1s", "unit=-1s",
                            "unit=99999999h", "unit=1h,", "wall=1.5s"}) {
        EXPECT_FALSE(ScenarioLimitText::parse(bad, error)) << bad;
    }
}

// Builds a result without running anything. relative is just the file name here, so folders such
// as s/home in the report test come from file.
SuiteResult result(const std::string& file, SuiteResult::Kind kind, double seconds = 0.5)
{
    SuiteResult r;
    r.scenario.file = file;
    r.scenario.relative = fs::path(file).filename().string();
    r.kind = kind;
    r.wallSeconds = seconds;
    return r;
}

TEST(SuiteSummaryTest, TheLastLineAndTheExitStatus)
{
    using K = SuiteResult::Kind;
    struct Case {
        std::vector<K> kinds;
        const char* line;
        int status;
    };
    // The exit status follows the worst kind in a fixed order: a failed scenario gives 1 even next
    // to an unreadable one, an unreadable one without a failure gives 2, and skipped ones or an
    // empty suite leave 0. The skipped part of the line appears only if there are any.
    const Case cases[] = {
        {{K::Passed, K::Passed}, "2 passed, 0 failed", 0},
        {{}, "0 passed, 0 failed", 0},
        {{K::Passed, K::Failed}, "1 passed, 1 failed", 1},
        {{K::Passed, K::Unreadable}, "1 passed, 1 failed", 2},
        {{K::Unreadable, K::Failed}, "0 passed, 2 failed", 1},
        {{K::Passed, K::Skipped, K::Skipped}, "1 passed, 0 failed, 2 skipped", 0},
        {{K::Skipped, K::Unreadable}, "0 passed, 1 failed, 1 skipped", 2},
    };
    for (const Case& c : cases) {
        std::vector<SuiteResult> results;
        for (K kind : c.kinds) {
            // The file name is the same each time, because the summary depends on the kinds alone.
            results.push_back(result("x.scn", kind));
        }
        const SuiteSummary summary(results);
        EXPECT_EQ(summary.line(), c.line);
        EXPECT_EQ(summary.exitStatus(), c.status) << c.line;
    }
}

TEST(SuiteRunnerTest, EachScenarioHasAFolderOfItsOwnUnderTheOutputFolder)
{
    // generic_string gives forward slashes, so the expected texts do not depend on the platform's
    // separator.
    const auto folder = [](const std::string& file) {
        SuiteScenario s;
        s.file = file;
        return SuiteRunner::outputFolderOf("out", s).generic_string();
    };
    EXPECT_EQ(folder("tests/scenarios/boot.scn"), "out/tests/scenarios/boot");
    // The leading "/" must go: joining an absolute path to "out" would drop "out" and leave the
    // output folder.
    EXPECT_EQ(folder("/abs/x.scn"), "out/abs/x");
    // "." and ".." are left out of the result, so the folder stays below "out" for a scenario
    // outside the working folder too.
    EXPECT_EQ(folder("../up/./x.scn"), "out/up/x");
    EXPECT_EQ(folder("plain.txt"), "out/plain");
}

TEST(XmlTextTest, SpecialAndForbiddenCharacters)
{
    EXPECT_EQ(XmlText::escape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    // A raw carriage return would be read back as a newline by an XML parser, so it is written as
    // a character reference. Tab and newline may stand in text as they are.
    EXPECT_EQ(XmlText::escape("tab\tline\nret\r"), "tab\tline\nret&#13;");
    // With true the text is meant for an attribute, where a parser turns raw tabs and newlines
    // into blanks; references preserve them.
    EXPECT_EQ(XmlText::escape("tab\tline\n", true), "tab&#9;line&#10;");
    // XML 1.0 does not allow the escape character, not even as a reference, so it is shown as the
    // visible text \x1b.
    EXPECT_EQ(XmlText::escape("\x1b[31mred\x1b[0m"), "\\x1b[31mred\\x1b[0m");
    // The length is given because a plain C string would end at the zero byte: 3 + 1 + 3 = 7.
    EXPECT_EQ(XmlText::escape(std::string("nul\0end", 7)), "nul\\x00end");
    // Valid sequences of two, three and four bytes pass unchanged.
    EXPECT_EQ(XmlText::escape("\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x9a\x97"), "\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x9a\x97");
    // No UTF-8: a lone continuation byte, a cut sequence, an overlong "/", a surrogate, U+FFFE.
    EXPECT_EQ(XmlText::escape("\x80"), "\\x80");
    // A cut sequence is written out byte by byte, so nothing of the input is lost.
    EXPECT_EQ(XmlText::escape("\xe2\x86"), "\\xe2\\x86");
    EXPECT_EQ(XmlText::escape("\xc0\xaf"), "\\xc0\\xaf");
    EXPECT_EQ(XmlText::escape("\xed\xa0\x80"), "\\xed\\xa0\\x80");
    // This one is well-formed UTF-8, but XML excludes the character.
    EXPECT_EQ(XmlText::escape("\xef\xbf\xbe"), "\\xef\\xbf\\xbe");
}

TEST(JUnitReportTest, AWellFormedReportWithTheCountsOfEveryFolder)
{
    using K = SuiteResult::Kind;
    // The two folders are mixed on purpose: a scenario of s follows two of s/home, which must not
    // open a second suite for s.
    std::vector<SuiteResult> results = {result("s/top.scn", K::Passed, 1.25), result("s/home/a.scn", K::Failed, 2),
                                        result("s/home/b.scn", K::Unreadable), result("s/top2.scn", K::Skipped),
                                        result("s/home/c.scn", K::Passed)};
    results[1].message = "a.scn:4: expect window \"X\": did not hold";
    // The last line carries markup, an escape sequence, a control byte and a byte that is no
    // UTF-8, so one failure covers the kinds of text a trace may bring.
    results[1].details = {"a.scn:4: expect window \"X\"", "  trace since the last mark:",
                          "       0 post unit -> \"HX\" <&> \x1b[1m\x01\xff"};
    results[1].outputFolder = "out/s/home/a";
    results[2].message = "unreadable: b.scn:2: expected MS";
    results[2].details = {"b.scn:2: expected MS (a number), found 'soon'"};
    results[3].message = "filtered out by --filter";
    const std::string xml = JUnitReport::format(results);
    for (const char c : xml) {
        // char may be signed. Without the cast a byte from 0x80 up would be negative and count as
        // a control character.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << "a raw control character " << int(byte);
    }
    std::string error;
    // Read back through the tests' own reader, so the checks below depend on the content and not
    // on the layout of the XML.
    const auto file = JUnitFile::parse(xml, error);
    ASSERT_TRUE(file) << error << "\n" << xml;
    EXPECT_EQ(file->tests, 5u);
    EXPECT_EQ(file->failures, 1u);
    EXPECT_EQ(file->errors, 1u);
    EXPECT_EQ(file->skipped, 1u);
    ASSERT_EQ(file->suites.size(), 2u);
    // The folders in the order of their first scenario, the scenarios in the suite's order.
    EXPECT_EQ(file->suites[0].name, "s");
    // Counts are per folder: top.scn and the skipped top2.scn, without the three of s/home below
    // it.
    EXPECT_EQ(file->suites[0].tests, 2u);
    EXPECT_EQ(file->suites[0].skipped, 1u);
    EXPECT_EQ(file->suites[1].name, "s/home");
    EXPECT_EQ(file->suites[1].tests, 3u);
    EXPECT_EQ(file->suites[1].failures, 1u);
    EXPECT_EQ(file->suites[1].errors, 1u);
    const std::vector<JUnitCase> cases = file->suites[1].cases;
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].name, "a.scn");
    EXPECT_EQ(cases[0].classname, "s/home");
    EXPECT_EQ(cases[0].file, "s/home/a.scn");
    EXPECT_EQ(cases[0].outcome, "failure");
    EXPECT_EQ(cases[0].message, "a.scn:4: expect window \"X\": did not hold");
    // The reader turns the references for <&> back into the characters, while \x1b, \x01 and \xff
    // stay as visible text, since the writer had replaced those bytes.
    EXPECT_NE(cases[0].text.find("0 post unit -> \"HX\" <&> \\x1b[1m\\x01\\xff"), std::string::npos) << cases[0].text;
    EXPECT_EQ(cases[1].outcome, "error");
    EXPECT_NE(cases[1].text.find("found 'soon'"), std::string::npos);
    EXPECT_EQ(cases[2].outcome, "passed");
    // A passing case is an element without content, and 1.25 s is written with three decimals.
    // This check is on the raw text, so it also fixes the order of the attributes.
    EXPECT_NE(xml.find("<testcase name=\"top.scn\" classname=\"s\" file=\"s/top.scn\" time=\"1.250\"/>"),
              std::string::npos)
        << xml;
}

}  // namespace
}  // namespace sim
