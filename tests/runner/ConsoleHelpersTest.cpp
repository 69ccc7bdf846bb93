// Small pieces behind `unit run` and `unit ctl`: sounds spotted in the trace for the console,
// and the port file that tells `unit ctl` where the console listens.
#include "TempRoot.h"

#include "runner/PortFile.h"
#include "runner/SoundSpotter.h"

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
    PortFile::remove(root_);
    EXPECT_FALSE(PortFile::read(root_, error));
    EXPECT_NE(error.find("no unit is serving its console"), std::string::npos) << error;
}

TEST_F(PortFileTest, ADamagedFileIsAClearError)
{
    for (const char* text : {"", "127.0.0.1\n", "127.0.0.1 http\n", "127.0.0.1 0\n", "127.0.0.1 70000\n"}) {
        write(PortFile::of(root_), text);
        std::string error;
        EXPECT_FALSE(PortFile::read(root_, error)) << text;
        EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    }
}

TEST(PortFileHostTest, AConsoleOnEveryAddressIsReachedOnTheLoopback)
{
    EXPECT_EQ(PortFile::connectHost("0.0.0.0"), "127.0.0.1");
    EXPECT_EQ(PortFile::connectHost(""), "127.0.0.1");
    EXPECT_EQ(PortFile::connectHost("::"), "::1");
    EXPECT_EQ(PortFile::connectHost("192.168.1.5"), "192.168.1.5");
}

}  // namespace
}  // namespace sim
