// Small pieces behind `unit run` and `unit ctl`: sounds spotted in the trace for the console,
// the port file that tells `unit ctl` where the console listens and the token file that holds
// what it must present.
#include "TempRoot.h"

#include "runner/PortFile.h"
#include "runner/SoundSpotter.h"
#include "runner/TokenFile.h"

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace sim {
namespace {

TEST(SoundSpotterTest, FindsPlaySoundToThePlayersOnly)
{
    struct Case {
        const char* line;
        bool sound;
        const char* target;
        std::int64_t wParam;
        std::int64_t lParam;
    };
    // The first three lines cover post, send and notify, a negative parameter and a trailing
    // result that must not disturb lParam. The rejected ones are another window, another message
    // number, a line that is no delivery, one without parameters and an empty one.
    const Case cases[] = {
        {"     120 post Homedeck.exe -> \"WAVE_SOUND\" 1254 1 0", true, "WAVE_SOUND", 1, 0},
        {"    3400 send Wardkeep.exe -> \"VOICE_PROMPT\" 1254 100 536 = 0", true, "VOICE_PROMPT", 100, 536},
        {"       5 notify unit -> \"WAVE_SOUND\" 1254 -1 2", true, "WAVE_SOUND", -1, 2},
        {"     120 post Homedeck.exe -> \"DMB_MAIN\" 1254 1 0", false, "", 0, 0},
        {"     120 post Homedeck.exe -> \"WAVE_SOUND\" 1255 1 0", false, "", 0, 0},
        {"     120 window+ Homedeck.exe \"WAVE_SOUND\" 1254 1 0", false, "", 0, 0},
        {"     120 post Homedeck.exe -> \"WAVE_SOUND\" 1254", false, "", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        const auto sound = SoundSpotter::spot(c.line);
        ASSERT_EQ(sound.has_value(), c.sound) << c.line;
        // Rejected lines hold no value to look into; a wrong verdict has already ended the test at
        // the assertion above.
        if (sound) {
            EXPECT_EQ(sound->target, c.target) << c.line;
            EXPECT_EQ(sound->wParam, c.wParam) << c.line;
            EXPECT_EQ(sound->lParam, c.lParam) << c.line;
        }
    }
}

class PortFileTest : public TempRoot {};

TEST_F(PortFileTest, ReadsBackWhatARunWrote)
{
    std::string error;
    ASSERT_TRUE(PortFile::write(root_, {"127.0.0.1", 8801}, error)) << error;
    const auto address = PortFile::read(root_, error);
    ASSERT_TRUE(address) << error;
    EXPECT_EQ(address->host, "127.0.0.1");
    EXPECT_EQ(address->port, 8801);
    // With the file removed, read() must say that no unit is serving, which is a different message
    // from the one for a damaged file.
    PortFile::remove(root_);
    EXPECT_FALSE(PortFile::read(root_, error));
    EXPECT_NE(error.find("no unit is serving its console"), std::string::npos) << error;
}

TEST_F(PortFileTest, ADamagedFileIsAClearError)
{
    // In order: nothing at all, no port, a port that is not a number, and two numbers outside the
    // valid ports 1..65535.
    for (const char* text : {"", "127.0.0.1\n", "127.0.0.1 http\n", "127.0.0.1 0\n", "127.0.0.1 70000\n"}) {
        write(PortFile::of(root_), text);
        std::string error;
        EXPECT_FALSE(PortFile::read(root_, error)) << text;
        EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    }
}

TEST(PortFileHostTest, AConsoleOnEveryAddressIsReachedOnTheLoopback)
{
    // The wildcard addresses are for listening, not for connecting, so each maps to the loopback
    // of its own family, and an empty host counts as the IPv4 one. A specific address passes
    // through unchanged.
    EXPECT_EQ(PortFile::connectHost("0.0.0.0"), "127.0.0.1");
    EXPECT_EQ(PortFile::connectHost(""), "127.0.0.1");
    EXPECT_EQ(PortFile::connectHost("::"), "::1");
    EXPECT_EQ(PortFile::connectHost("192.168.1.5"), "192.168.1.5");
}

class TokenFileTest : public TempRoot {
protected:
    mode_t modeOf(const std::filesystem::path& file) const
    {
        // Uses lstat, so a link would be judged itself and not its target. The mask drops the file
        // type but keeps the setuid, setgid and sticky bits, so a comparison with 0600 also fails
        // on those. The check is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        struct stat info{};
        EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
        return info.st_mode & 07777;
    }
};

// Only its user may read the token, whatever the umask, also when an old file was readable.
TEST_F(TokenFileTest, IsWrittenForItsUserAloneAndReadBack)
{
    const std::string token(64, 'a');
    write(TokenFile::of(root_), "old token readable by all\n");
    std::filesystem::permissions(TokenFile::of(root_), std::filesystem::perms::all);
    std::string error;
    // Umask 0 takes nothing away, so there the 0600 must come from write() itself. Only this first
    // round meets the readable old file; the later ones replace the token file of the round
    // before.
    for (const mode_t umask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        const mode_t before = ::umask(umask);
        // The result is kept until the old umask is back: the umask belongs to the whole process,
        // and a failing ASSERT returns at once, which would leave it changed for later tests.
        const bool written = TokenFile::write(root_, token, error);
        ::umask(before);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(modeOf(TokenFile::of(root_)), 0600u) << "umask " << umask;
    }
    EXPECT_FALSE(std::filesystem::exists(TokenFile::of(root_).string() + ".new"));
    // The file ends in a newline that read() takes off again, so the two expected texts differ.
    EXPECT_EQ(read(TokenFile::of(root_)), token + "\n");
    EXPECT_EQ(TokenFile::read(root_, error), token) << error;
    TokenFile::remove(root_);
    EXPECT_FALSE(TokenFile::read(root_, error));
    EXPECT_NE(error.find("there is no"), std::string::npos) << error;
}

// A temporary file laid beforehand as a link does not make the token land where it points.
TEST_F(TokenFileTest, ALinkInThePlaceOfTheTemporaryFileIsNotFollowed)
{
    const std::filesystem::path elsewhere = base_ / "elsewhere";
    write(elsewhere, "");
    // The link sits on the name write() uses for its temporary file. Its target exists and is
    // empty, so a token written through the link would show up there.
    std::filesystem::create_symlink(elsewhere, TokenFile::of(root_).string() + ".new");
    std::string error;
    ASSERT_TRUE(TokenFile::write(root_, std::string(64, 'b'), error)) << error;
    EXPECT_EQ(read(elsewhere), "");
    EXPECT_EQ(TokenFile::read(root_, error), std::string(64, 'b')) << error;
}

TEST_F(TokenFileTest, ADamagedOrStrangeFileIsAClearErrorAndNeverBlocks)
{
    const std::filesystem::path file = TokenFile::of(root_);
    struct Case {
        const char* what;
        // A function, so that each odd file is made only when its turn comes, after the one before
        // has been cleared from the same path.
        std::function<void()> make;
        const char* error;
    };
    // Opening a FIFO for reading normally waits for a writer, so a read() that did so would hang
    // here rather than fail. The link points to a well-formed token, which leaves being a link as
    // the only ground for refusing it.
    const Case cases[] = {
        {"empty", [&] { write(file, ""); }, "is damaged"},
        {"a space in it", [&] { write(file, "abc def\n"); }, "is damaged"},
        {"too long", [&] { write(file, std::string(4096, 'a')); }, "is damaged"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"a link", [&] { write(base_ / "t", std::string(64, 'c')); std::filesystem::create_symlink(base_ / "t", file); },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        // Removes a link itself and not its target, and also copes with the folder and with no
        // file at all.
        std::filesystem::remove_all(file);
        // An ASSERT inside a lambda leaves only that lambda, so the checks below run even if the
        // FIFO could not be made.
        c.make();
        std::string error;
        EXPECT_FALSE(TokenFile::read(root_, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace sim
