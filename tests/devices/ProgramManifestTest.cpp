/*
 * Tests the text manifests that stand in for a unit's programs, and the locator that turns a
 * device path into a manifest plus a host program. Parse accepts any bytes and collects problems
 * by line instead of failing, while Load adds a status for files that are absent or too large.
 * ProgramLocator::Locate goes further: it resolves the path below the unit's root, reads the
 * manifest there and looks for the named program in the bin folder, reporting each failure as a
 * Windows error code with a reason.
 */
#include "TempFolder.h"

#include <devices/ProgramLocator.h>
#include <devices/ProgramManifest.h>

#include <gtest/gtest.h>

#include <random>

using unit::ManifestLoad;
using unit::ProgramManifest;

namespace {

// Keeps the order in which the problems were reported, so comparing with a list checks order and
// count as well as the line numbers.
std::vector<int> ProblemLines(const ProgramManifest& manifest)
{
    std::vector<int> lines;
    for (const auto& problem : manifest.Problems())
        lines.push_back(problem.line);
    return lines;
}

TEST(ProgramManifest, ReadsAStandInManifest)
{
    // One input covers a UTF-8 byte order mark, CRLF endings, blanks and a tab around keys and
    // values, and keys in mixed case. The comment and the blank line are not settings, which
    // leaves the seven counted below.
    const ProgramManifest manifest = ProgramManifest::Parse(
        "\xEF\xBB\xBF# DMB television\r\n"
        "program = standin\r\n"
        "  Title=DMB_MAIN  \r\n"
        "CLASS =\tDMB_MAIN\r\n"
        "role = media\r\n"
        "mutex = DMB_MAIN\r\n"
        "\r\n"
        "media-code = 2\r\n"
        "caption = 디엠비 = TV\r\n");
    EXPECT_TRUE(manifest.Problems().empty()) << manifest.Problems().front().message;
    EXPECT_EQ(manifest.Program(), "standin");
    EXPECT_EQ(manifest.Title(), "DMB_MAIN");
    EXPECT_EQ(manifest.WindowClass(), "DMB_MAIN");
    EXPECT_EQ(manifest.Role(), "media");
    EXPECT_EQ(manifest.Mutex(), "DMB_MAIN");
    EXPECT_EQ(manifest.Get("MEDIA-CODE"), "2") << "unknown keys are kept, found without regard to case";
    EXPECT_EQ(manifest.Get("caption"), "디엠비 = TV") << "only the first '=' separates";
    EXPECT_FALSE(manifest.Get("missing"));
    EXPECT_EQ(manifest.Settings().size(), 7u);
    EXPECT_TRUE(manifest.HasRunnableProgram());
    EXPECT_EQ(manifest.ProgramPath("/opt/unit/bin"), std::filesystem::path("/opt/unit/bin/standin"));
}

TEST(ProgramManifest, BadLinesAreReportedWithTheirNumbers)
{
    const ProgramManifest manifest = ProgramManifest::Parse(
        "program = homedeck\n"   // 1
        "just words\n"           // 2
        "= no key\n"             // 3
        "two words = x\n"        // 4
        "title = HX_HOMEDECK\n"  // 5
        "title = again\n"        // 6
        "   # indented comment\n"
        "role = popup");         // 8 (no final newline)
    EXPECT_EQ(ProblemLines(manifest), (std::vector<int>{2, 3, 4, 6}));
    EXPECT_EQ(manifest.Title(), "again") << "the later value is used";
    EXPECT_EQ(manifest.Role(), "popup");
    EXPECT_TRUE(manifest.HasRunnableProgram());
}

TEST(ProgramManifest, ProgramMustBeAPlainName)
{
    // The name is joined to the bin folder, so separators, a leading dot, blanks and an empty name
    // are refused; otherwise a manifest could name a program outside that folder.
    for (const char* program : {"../../bin/sh", "/bin/sh", ".hidden", "a b", "sub/prog", "..", ""}) {
        const ProgramManifest manifest = ProgramManifest::Parse(std::string("program = ") + program + "\n");
        EXPECT_FALSE(manifest.HasRunnableProgram()) << program;
        EXPECT_FALSE(manifest.ProgramPath("/opt/unit/bin")) << program;
        EXPECT_FALSE(manifest.Problems().empty()) << program;
    }
    EXPECT_TRUE(ProgramManifest::IsPlainProgramName("unit-standin_2.bin"));
}

TEST(ProgramManifest, NulBytesInAValueAreRefused)
{
    // The explicit length of 24 (two lines of 12 bytes) keeps the text after the NUL. Built from
    // the bare literal, the string would end at "x".
    const ProgramManifest manifest = ProgramManifest::Parse(std::string("program = a\ntitle = x\0y\n", 24));
    EXPECT_EQ(ProblemLines(manifest), std::vector<int>{2});
    EXPECT_FALSE(manifest.Get("title"));
}

// Whatever the bytes, parsing ends, keeps its invariants and reports a bounded number of problems.
TEST(ProgramManifest, SurvivesArbitraryBytes)
{
    // A fixed seed gives the same byte sequences on every run, so a failing round can be repeated.
    std::mt19937 random(20260101);
    static const char kAlphabet[] = "program=titleclass \t\r\n#.-_/\\\x00\xff\xef\xbb\xbf";
    // Subtracting one drops only the literal's own terminator. The length is needed because the
    // alphabet contains a NUL, at which a plain conversion would stop.
    const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes)
            c = (random() % 4 == 0) ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        const ProgramManifest manifest = ProgramManifest::Parse(bytes);
        ASSERT_LE(manifest.Problems().size(), ProgramManifest::kMaxProblems + 1);
        for (const auto& [key, value] : manifest.Settings()) {
            ASSERT_FALSE(key.empty());
            ASSERT_EQ(value.find('\0'), std::string::npos);
        }
        if (manifest.HasRunnableProgram()) {
            ASSERT_TRUE(ProgramManifest::IsPlainProgramName(manifest.Program()));
        }
    }
}

TEST(ProgramManifest, HugeInputIsCutAndReported)
{
    std::string bytes = "program = standin\n";
    // Adds lines until the text is just over the limit. The program line comes first and so
    // survives the cut, while the junk lines have no '=' and fill the problem list to its maximum
    // of kMaxProblems + 1.
    while (bytes.size() <= ProgramManifest::kMaxSize)
        bytes += "junk\n";
    const ProgramManifest manifest = ProgramManifest::Parse(bytes);
    EXPECT_EQ(manifest.Program(), "standin");
    EXPECT_EQ(manifest.Problems().size(), ProgramManifest::kMaxProblems + 1);
}

TEST(ProgramManifest, LoadsFromAHostFile)
{
    TempFolder temp;
    WriteHostFile(temp.Path() / "Speedometer.exe", "program = standin\ntitle = SPEEDOMETER\n");
    ProgramManifest manifest;
    EXPECT_EQ(ProgramManifest::Load(temp.Path() / "Speedometer.exe", manifest).status, ManifestLoad::Status::Loaded);
    EXPECT_EQ(manifest.Title(), "SPEEDOMETER");

    EXPECT_EQ(ProgramManifest::Load(temp.Path() / "Missing.exe", manifest).status, ManifestLoad::Status::NotFound);
    EXPECT_EQ(ProgramManifest::Load(temp.Path(), manifest).status, ManifestLoad::Status::NotFound) << "a folder";
    // A single byte over the limit is enough. Load refuses such a file outright, whereas Parse
    // cuts the text and goes on.
    WriteHostFile(temp.Path() / "Huge.exe", std::string(ProgramManifest::kMaxSize + 1, 'x'));
    const ManifestLoad huge = ProgramManifest::Load(temp.Path() / "Huge.exe", manifest);
    EXPECT_EQ(huge.status, ManifestLoad::Status::Unreadable);
    EXPECT_FALSE(huge.error.empty());
    EXPECT_EQ(manifest.Title(), "SPEEDOMETER") << "a failed load leaves the manifest as it was";
}

}  // namespace

namespace {

// Sets up one working program and two broken ones: Broken.exe names no program, and Gone.exe names
// one with no file in the bin folder. That folder lies beside the root, so a path with ".." could
// reach a file that really exists.
class ProgramLocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = temp_.Path() / "unit";
        bin_ = temp_.Path() / "bin";
        WriteHostFile(root_ / "ResidentFlash" / "Homedeck.exe", "program = homedeck\ntitle = HX_HOMEDECK\n");
        WriteHostFile(root_ / "ResidentFlash" / "Apps" / "Broken.exe", "title = NOTHING\n");
        WriteHostFile(root_ / "ResidentFlash" / "Apps" / "Gone.exe", "program = notbuilt\n");
        WriteHostFile(bin_ / "homedeck", "#!/bin/true\n");
    }

    unit::LocatedProgram Locate(std::string_view path) const
    {
        return unit::ProgramLocator::Locate(root_, bin_, path);
    }

    TempFolder temp_;
    std::filesystem::path root_, bin_;
};

TEST_F(ProgramLocatorTest, FindsTheManifestAndItsHostProgram)
{
    const auto located = Locate("\\residentflash\\HOMEDECK.EXE");
    ASSERT_EQ(located.error, static_cast<DWORD>(ERROR_SUCCESS)) << located.reason;
    EXPECT_EQ(located.exeName, "Homedeck.exe") << "the name as stored, for snapshots and the trace";
    EXPECT_EQ(located.hostProgram, bin_ / "homedeck");
    EXPECT_EQ(located.manifest.Title(), "HX_HOMEDECK");
}

TEST_F(ProgramLocatorTest, FailuresCarryCeErrors)
{
    struct Case {
        const char* path;
        DWORD error;
    };
    // A missing file in an existing folder differs from a missing folder: Apps exists without
    // Dmb.exe, but no card folder was created. Gone.exe is also "not found" although its manifest
    // is there, because its host program is not.
    const Case cases[] = {
        {"\\ResidentFlash\\Apps\\Dmb.exe", ERROR_FILE_NOT_FOUND},
        {"\\SDMMC DISK\\Navi\\NaviC.exe", ERROR_PATH_NOT_FOUND},
        {"\\ResidentFlash\\Apps", ERROR_ACCESS_DENIED},
        {"\\..\\bin\\homedeck", ERROR_ACCESS_DENIED},
        {"\\ResidentFlash\\Apps\\Broken.exe", ERROR_BAD_EXE_FORMAT},
        {"\\ResidentFlash\\Apps\\Gone.exe", ERROR_FILE_NOT_FOUND},
        {"\\Resident*", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        const auto located = Locate(c.path);
        EXPECT_EQ(located.error, c.error) << c.path;
        EXPECT_FALSE(located.reason.empty()) << c.path;
    }
    // A folder gives the same access error, so this flag is what tells an attempt to leave the
    // root apart.
    EXPECT_TRUE(Locate("\\..\\bin\\homedeck").refusedEscape);
}

}  // namespace
