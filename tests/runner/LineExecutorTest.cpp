// Scenario lines run on a unit in this process, on the virtual clock, as `unit ctl` and the
// console run them: what each kind of outcome looks like, and the parts of the simulator that a
// scenario file cannot reach on its own (the remote receiver switched off by a program).
#include "InitRoot.h"
#include "runner/LineExecutor.h"
#include "runner/RootCopy.h"
#include "runner/UnitSession.h"

#include <gtest/gtest.h>

#include <ce/winbase.h>

#include <fstream>

#include <unistd.h>

namespace sim {
namespace {

namespace fs = std::filesystem;
using Status = LineResult::Status;

// Each test drives one simulated unit through scenario lines and checks the status, message and
// value that come back, often with the clock, the trace or the hardware state. The suite lays out
// one root; SetUp copies it and builds a session on the copy and an executor on the session, so
// each test starts from its own copy. Lines within a test share that session, so their order
// matters: a program is started before its window is addressed, and `mark` moves the point from
// which later trace and log checks look.
class LineExecutorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = layOutSuiteRoot("runner-lines");
    }

    static void TearDownTestSuite() { fs::remove_all(base_); }

    void SetUp() override
    {
        std::string error;
        // The assertion must come before copy_ is dereferenced below. When it fails, GoogleTest
        // skips the test body but still runs TearDown, where resetting the empty members does
        // nothing.
        copy_ = RootCopy::make(base_ / "unit-root", error);
        ASSERT_TRUE(copy_) << error;
        session_ = std::make_unique<UnitSession>(UnitRoot(copy_->root()), SessionOptions{});
        executor_ = std::make_unique<LineExecutor>(*session_, std::nullopt);
    }

    void TearDown() override
    {
        // Reverse order of construction: the executor works on the session, and the session works
        // on the root inside the copy, so each goes before what it was built on.
        executor_.reset();
        session_.reset();
        copy_.reset();
    }

    LineResult line(const std::string& text) { return executor_->executeLine(text); }

    // An empty message matches any result, because finding "" in a string succeeds at position 0;
    // such a row checks the status alone.
    struct Outcome {
        const char* text;
        Status status;
        const char* message;  // a part of it
    };
    // Runs the lines one after the other; each must end as its row says.
    void expectOutcomes(std::initializer_list<Outcome> outcomes)
    {
        // The rows share one session, so an early row can prepare a later one. The checks are
        // EXPECTs, so one wrong row does not hide the rest.
        for (const Outcome& o : outcomes) {
            const LineResult result = line(o.text);
            EXPECT_EQ(result.status, o.status) << o.text << ": " << result.message;
            EXPECT_NE(result.message.find(o.message), std::string::npos) << o.text << ": " << result.message;
        }
    }

    // Searches the trace from its very start, whatever `mark` has set. A false result therefore
    // means the text has not appeared since the session began, and a true one stays true for later
    // calls.
    bool traced(const std::string& text) const
    {
        for (const std::string& l : session_->output().traceSince(0)) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Shared by the whole suite and removed only at its end, so files a test puts directly here
    // outlive that test unless it deletes them.
    static fs::path base_;
    std::optional<RootCopy> copy_;
    std::unique_ptr<UnitSession> session_;
    std::unique_ptr<LineExecutor> executor_;
};

fs::path LineExecutorTest::base_;

TEST_F(LineExecutorTest, EachOutcomeSaysWhatHappened)
{
    // Failed is an expectation that does not hold, Invalid a line refused as written, and Error a
    // command that could not be carried out. For example, x = 800 in `tap 800 10` is one past the
    // last column, 799, so the line is Invalid, while closing a window that does not exist is an
    // Error. The first row starts Settings.exe, which the window rows after it need.
    expectOutcomes({
        {"start \"\\ResidentFlash\\Apps\\Settings.exe\"", Status::Ok, ""},
        {"expect window \"SETTINGS\"", Status::Ok, ""},
        {"expect window \"NO_SUCH\"", Status::Failed, "there is no window \"NO_SUCH\""},
        {"expect hidden \"SETTINGS\"", Status::Failed, "\"SETTINGS\" (Settings.exe) is visible"},
        {"expect device brightness 3", Status::Failed, "brightness is 10"},
        {"expect file \"\\DataStorage\\none.cfg\" size 3", Status::Failed, "does not exist"},
        {"expect result 0", Status::Failed, "no send has returned a result yet"},
        {"wait soon", Status::Invalid, "soon"},
        {"model \"X\"", Status::Invalid, "before"},
        {"", Status::Invalid, "one command"},
        {"wait 1\nwait 2", Status::Invalid, "one line"},
        {"close \"NO_SUCH\"", Status::Error, "no window \"NO_SUCH\""},
        {"tap 800 10", Status::Invalid, "0..799"},
        {"start \"\\..\\etc\\passwd\"", Status::Invalid, "'..'"},
        {"start \"\\ResidentFlash\\Apps\\Missing.exe\"", Status::Error, "cannot start"},
    });
}

TEST_F(LineExecutorTest, ASendKeepsItsResultAndASetUpCommandIsRefusedOnceTheUnitRuns)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 0 0").ok());
    // The expected reply, 1603, is the number of the message posted on the line before, so the
    // post has to come first. The reply is kept, which lets the separate `expect result` line
    // check it afterwards.
    const LineResult sent = line("send \"SETTINGS\" 0x8100 2 0");
    ASSERT_TRUE(sent.ok()) << sent.message;
    EXPECT_EQ(sent.value, 1603);
    EXPECT_TRUE(line("expect result 1603").ok());
    // Handing over a built command goes round the parsing of text and reaches the executor's own
    // refusal. That gives Error, where the same command written as a line gives Invalid.
    const LineResult setup = executor_->execute(cmd::Model{.line = 1, .name = "WE800"});
    EXPECT_EQ(setup.status, Status::Error);
}

// A payload of 1 MiB + 1 is refused as a line no program could take, naming the bound; the
// unit's clock does not move for it (it once waited out the send's whole minute).
TEST_F(LineExecutorTest, AnOversizedCopyDataIsRefusedAndTheClockStays)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    // Read after the start, so that any time the start takes does not count against the refused
    // line.
    const unitkernel::UnitMs before = session_->kernel().now();
    // Two hex digits make one byte: 2 * (1048576 + 1) = 2097154 digits are 1048577 bytes, exactly
    // one over the bound.
    const LineResult big = line("copydata \"SETTINGS\" 7 " + std::string(2 * ((1u << 20) + 1), '5'));
    EXPECT_EQ(big.status, Status::Invalid);
    EXPECT_NE(big.message.find("a WM_COPYDATA payload is at most 1048576 bytes (1 MiB), found 1048577"),
              std::string::npos)
        << big.message;
    EXPECT_FALSE(big.value.has_value());
    EXPECT_EQ(session_->kernel().now(), before);
    EXPECT_FALSE(line("expect result 0").ok());  // no result from it
}

// A message that carries a pointer is only sent: a post of one is an error saying so.
TEST_F(LineExecutorTest, APostedPointerMessageIsAnErrorThatSaysWhy)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    // All four rows concern the same session. WM_SETTEXT is refused as a post but accepted as a
    // send, and WM_NULL may be posted with the very same lParam, so it is the message that decides
    // and not the value.
    expectOutcomes({
        {"post \"SETTINGS\" WM_SETTEXT 0 0x41414141", Status::Error,
         "could not be posted to \"SETTINGS\": a message that carries a pointer is only sent and waited for"},
        {"send \"SETTINGS\" WM_SETTEXT 0 0x41414141", Status::Ok, ""},
        {"expect result 0", Status::Ok, ""},
        {"post \"SETTINGS\" WM_NULL 0 0x41414141", Status::Ok, ""},
    });
    // The trace prints parameters in decimal: 0x41414141 is 1094795585.
    EXPECT_TRUE(traced("refused send unit -> \"SETTINGS\" WM_SETTEXT 0 1094795585"));
}

// The fields the console's state shows beside the device I/O library's: the cards, the car's
// speed and dimmer, and the volume and mute as Wardkeep saved them.
TEST_F(LineExecutorTest, ExpectDeviceChecksEveryFieldTheStateShows)
{
    // Rows that change the unit come between the checks: the SD card is expected present before
    // `card sd out` and absent after it. The volume row must run before the boot below, while
    // there is no saved settings file to read.
    expectOutcomes({
        {"expect device sd 1", Status::Ok, ""},
        {"expect device usb 1", Status::Failed, "usb is 0"},
        {"speed 60 nofix", Status::Ok, ""},
        {"expect device speedkmh 60", Status::Ok, ""},
        {"expect device speedkmh 61", Status::Failed, "speedkmh is 60"},
        {"expect device gpsfix 0", Status::Ok, ""},
        {"card sd out", Status::Ok, ""},
        {"expect device sd 0", Status::Ok, ""},
        {"expect device volumelevel 8", Status::Error, "has not saved its settings file"},
    });
    // Once Wardkeep has written its file, the saved level and mute are read from it.
    const LineResult boot = executor_->execute(cmd::Boot{});
    ASSERT_TRUE(boot.ok()) << boot.message;
    // The waits run on the virtual clock and give the booted programs time to work. The one after
    // the hard key matters because the level is read from the file Wardkeep saves, not from the
    // key press itself.
    ASSERT_TRUE(line("wait 8000").ok());
    ASSERT_TRUE(line("dimmer 255").ok());
    EXPECT_TRUE(line("expect device dimmer 255").ok());
    ASSERT_TRUE(line("hardkey 0x78").ok());
    ASSERT_TRUE(line("wait 1000").ok());
    const LineResult level = line("expect device volumelevel 9");
    EXPECT_TRUE(level.ok()) << level.message;
    EXPECT_TRUE(line("expect device mute 0").ok());
}

TEST_F(LineExecutorTest, AScreenshotWithoutAFolderIsSkippedInAFileAndAnErrorOnARunningUnit)
{
    // The default state lets the line pass with a note that nothing was written. Setting
    // shotsRequired turns the identical line into an error naming the missing option, and the flag
    // holds for the rest of this executor's life.
    const LineResult skipped = line("screenshot home");
    EXPECT_EQ(skipped.status, Status::Ok);
    EXPECT_NE(skipped.message.find("was not written"), std::string::npos) << skipped.message;
    executor_->state().shotsRequired = true;
    const LineResult refused = line("screenshot home");
    EXPECT_EQ(refused.status, Status::Error);
    EXPECT_NE(refused.message.find("--shots"), std::string::npos) << refused.message;
}

TEST_F(LineExecutorTest, RemoteKeysReachNobodyWhileTheReceiverIsOff)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\TextViewer.exe\"").ok());
    session_->devices().hardware().SetRemocon("Wardkeep.exe", 0);
    const LineResult off = line("remote 5");
    EXPECT_TRUE(off.ok());
    EXPECT_NE(off.message.find("receiver is off"), std::string::npos) << off.message;
    // This absence check has to stand before the receiver is switched on again: traced looks
    // through the whole session, and the second `remote 5` leaves this same text in the trace.
    EXPECT_FALSE(traced("1146 5 0"));
    session_->devices().hardware().SetRemocon("Wardkeep.exe", 1);
    EXPECT_TRUE(line("remote 5").ok());
    EXPECT_TRUE(traced("post unit -> \"TEXT_VIEWER\" 1146 5 0"));
}

TEST_F(LineExecutorTest, PixelsAreReadFromTheScreen)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    EXPECT_TRUE(line("expect pixel 5 200 38474F").ok());
    // The wrong colour is asked for at the same point, so the failure message must report the
    // colour really found there.
    const LineResult wrong = line("expect pixel 5 200 FFFFFF");
    EXPECT_EQ(wrong.status, Status::Failed);
    EXPECT_NE(wrong.message.find("is 38474F"), std::string::npos) << wrong.message;
}

// A line from the console or `unit ctl` compares with the golden but writes nothing: neither
// pictures nor goldens.
TEST_F(LineExecutorTest, AGoldenLineOnARunningUnitOnlyCompares)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    const fs::path golden = base_ / "settings.png";
    // Lets pending work finish before the picture is taken, so the golden shows a settled screen
    // that the comparison below can meet again.
    session_->kernel().runUntilIdle();
    ASSERT_TRUE(session_->kernel().writeScreenshot(golden));
    const LineResult same = line("expect screen \"" + golden.string() + "\"");
    EXPECT_TRUE(same.ok()) << same.message;
    // The golden is the full 800 x 480 screen while the line asks for a 10 x 10 part, so the
    // comparison fails on size alone.
    const LineResult part = line("expect screen \"" + golden.string() + "\" 0 0 10 10");
    EXPECT_EQ(part.status, Status::Failed);
    EXPECT_NE(part.message.find("is 800 x 480, the picture compared is 10 x 10; no pictures written"), std::string::npos)
        << part.message;
    const fs::path none = base_ / "none.png";
    const LineResult missing = line("expect screen \"" + none.string() + "\"");
    EXPECT_EQ(missing.status, Status::Failed);
    EXPECT_NE(missing.message.find("run with --update-golden to create it"), std::string::npos) << missing.message;
    EXPECT_FALSE(fs::exists(none));
    // The folder belongs to the whole suite, so the golden is removed here and not left for other
    // tests.
    fs::remove(golden);
}

TEST_F(LineExecutorTest, AMarkLimitsTheTraceAndLogChecksToWhatFollows)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    EXPECT_TRUE(line("expect trace \"start Settings.exe\"").ok());
    EXPECT_TRUE(line("expect log \"SETTINGS started as\"").ok());
    // From here the start of Settings.exe lies before the mark. The trace check that just passed
    // must now fail, and the matching `expect no log` must hold.
    ASSERT_TRUE(line("mark").ok());
    EXPECT_EQ(line("expect trace \"start Settings.exe\"").status, Status::Failed);
    EXPECT_TRUE(line("expect no log \"SETTINGS started as\"").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 1 2").ok());
    // The mark also bounds the count, and the parameters 1 2 set this post apart from others of
    // the same message number.
    EXPECT_TRUE(line("expect count 1 \"1603 1 2\"").ok());
    EXPECT_TRUE(line("expect log \"SETTINGS received message 1603 wParam=1 lParam=2\"").ok());
}

// A power cut or a crash of one program: only that program's processes go, at once.
TEST_F(LineExecutorTest, KillEndsEveryCopyOfOneProgramAtOnce)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\TextViewer.exe\"").ok());
    const unitkernel::UnitMs before = session_->kernel().now();
    // Written in lower case on purpose: the name matches Settings.exe without regard to case, and
    // the trace shows the program's own spelling.
    ASSERT_TRUE(line("kill settings.exe").ok());
    // Equality, not a range: the kill must use no virtual time at all.
    EXPECT_EQ(session_->kernel().now(), before);
    EXPECT_TRUE(traced("unit kill Settings.exe"));
    EXPECT_TRUE(traced("exit Settings.exe pid="));
    EXPECT_TRUE(traced("crash SIGKILL"));
    EXPECT_TRUE(line("expect no window \"SETTINGS\"").ok());
    EXPECT_TRUE(line("expect process TextViewer.exe").ok());

    // A full device path selects the program as well as a bare file name does. Once it is gone, a
    // second kill finds no process and is an Error, not a silent success.
    ASSERT_TRUE(line("kill \"\\ResidentFlash\\Apps\\TextViewer.exe\"").ok());
    EXPECT_TRUE(line("expect no process TextViewer.exe").ok());
    const LineResult none = line("kill TextViewer.exe");
    EXPECT_EQ(none.status, Status::Error);
    EXPECT_NE(none.message.find("no process TextViewer.exe is running"), std::string::npos) << none.message;
}

// A reboot kills everything and boots again on the same root: files, registry and cards stay,
// the hardware powers on again, and the clock goes on from where it was.
TEST_F(LineExecutorTest, RebootStartsTheBootProgramAgainKeepingTheUnitsState)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    // The state is changed in four ways before the reboot: card out, a registry value, a file and
    // the display off. The first three must survive it; the display must come back on.
    ASSERT_TRUE(line("card sd out").ok());
    ASSERT_EQ(session_->devices().setRegistryDword("\\SOFTWARE\\Test", "Kept", 7), ERROR_SUCCESS);
    const fs::path kept = session_->root().deviceTree() / "DataStorage" / "kept.bin";
    std::ofstream(kept) << "kept";
    session_->devices().hardware().SetLCDPower("Wardkeep.exe", 0);
    ASSERT_TRUE(line("wait 1000").ok());
    const unitkernel::UnitMs before = session_->kernel().now();

    const LineResult reboot = line("reboot");
    ASSERT_TRUE(reboot.ok()) << reboot.message;
    EXPECT_TRUE(traced("unit reboot"));
    EXPECT_TRUE(traced("exit Settings.exe pid="));
    EXPECT_TRUE(line("expect no process Settings.exe").ok());
    // No line of this test booted the unit or started Homedeck.exe, so its process can only come
    // from the reboot.
    EXPECT_TRUE(line("expect process Homedeck.exe").ok());
    // At least as late, not equal, because booting may take virtual time; what is ruled out is a
    // clock that starts over.
    EXPECT_GE(session_->kernel().now(), before);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(session_->devices().isCardMounted(unit::CardSlot::SdCard));
    unit::Registry& registry = session_->devices().registry();
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    // The path is given relative to the local machine root, without the leading backslash used
    // when the value was set.
    ASSERT_EQ(registry.OpenKey(unit::Registry::RootKey(unit::RegistryRoot::LocalMachine), "SOFTWARE\\Test", &key),
              ERROR_SUCCESS);
    EXPECT_NE(registry.FindValue(key, "Kept"), nullptr);
    EXPECT_TRUE(line("expect device lcd 1").ok());
}

// The registry of a running unit changes as a program's write would: traced, and read by the
// next boot.
TEST_F(LineExecutorTest, SetregChangesTheRunningUnitsRegistry)
{
    ASSERT_TRUE(line("setreg \"Platform\\OS\" \"ModelName\" sz \"ZA3300T\"").ok());
    EXPECT_TRUE(traced("reg unit Platform\\OS\\ModelName"));
    ASSERT_TRUE(line("setreg \"SOFTWARE\\Test\" \"Gone\" dword 9").ok());
    ASSERT_TRUE(line("setreg \"SOFTWARE\\Test\" \"Gone\" delete").ok());
    EXPECT_TRUE(line("setreg \"SOFTWARE\\Test\" \"Gone\" delete").ok());  // not there: nothing to do
    // The checks below read the registry after this reboot, so they show that both the new value
    // and the deletion carried over to the next boot.
    ASSERT_TRUE(line("reboot").ok());
    unit::Registry& registry = session_->devices().registry();
    unit::Registry::KeyId key = unit::Registry::kNoKey;
    const unit::Registry::KeyId machine = unit::Registry::RootKey(unit::RegistryRoot::LocalMachine);
    ASSERT_EQ(registry.OpenKey(machine, "Platform\\OS", &key), ERROR_SUCCESS);
    char name[32] = {};
    DWORD type = 0;
    // Goes in as the buffer's capacity and comes back as the number of bytes stored. That number
    // may include a terminating zero, so only the first 7 characters, the length of ZA3300T, are
    // compared.
    DWORD size = sizeof name;
    ASSERT_EQ(registry.QueryValue(key, "ModelName", &type, reinterpret_cast<BYTE*>(name), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, size).substr(0, 7), "ZA3300T");
    // The key itself must still open: the delete took away the value Gone, not the key that held
    // it.
    ASSERT_EQ(registry.OpenKey(machine, "SOFTWARE\\Test", &key), ERROR_SUCCESS);
    EXPECT_EQ(registry.FindValue(key, "Gone"), nullptr);
}

TEST_F(LineExecutorTest, AnOrderCheckTakesEachTextAfterTheLineOfTheOneBefore)
{
    ASSERT_TRUE(line("start \"\\ResidentFlash\\Apps\\Settings.exe\"").ok());
    ASSERT_TRUE(line("mark").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 1 0").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 2 0").ok());
    ASSERT_TRUE(line("post \"SETTINGS\" 1603 1 0").ok());
    // After the mark the posts are, in order, (1 0), (2 0), (1 0). This check uses the first and
    // second, the next one the second and third, and the one after that all three.
    EXPECT_TRUE(line("expect order \"1603 1 0\" \"1603 2 0\"").ok());
    EXPECT_TRUE(line("expect order \"1603 2 0\" \"1603 1 0\"").ok());
    EXPECT_TRUE(line("expect order \"1603 1 0\" \"1603 2 0\" \"1603 1 0\"").ok());
    // One line cannot stand for two texts, and a repetition before the mark does not count.
    const LineResult twice = line("expect order \"1603 2 0\" \"1603 2 0\"");
    EXPECT_EQ(twice.status, Status::Failed);
    EXPECT_NE(twice.message.find("no trace line after \""), std::string::npos) << twice.message;
    EXPECT_NE(twice.message.find("1603 2 0\" contains \"1603 2 0\""), std::string::npos) << twice.message;
    // Fails on its first text, since the start was traced before the mark, even though the second
    // text is there.
    EXPECT_EQ(line("expect order \"start Settings.exe\" \"1603 1 0\"").status, Status::Failed);
    // A first text that is not found is reported as missing since the mark; a later one, as above,
    // is reported as missing after the line that matched before it.
    const LineResult missing = line("expect order \"1603 9 0\" \"1603 1 0\"");
    EXPECT_EQ(missing.status, Status::Failed);
    EXPECT_NE(missing.message.find("no trace line since the mark contains \"1603 9 0\""), std::string::npos)
        << missing.message;
}

}  // namespace
}  // namespace sim
