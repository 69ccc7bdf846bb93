// `unit init`: the device tree it lays out, what a second run keeps, and its options.
#include "UnitRootFixture.h"

#include "devices/DevicePath.h"
#include "devices/ProgramManifest.h"
#include "devices/RegistryFile.h"
#include "layout/RegistrySeed.h"
#include "layout/RootLock.h"
#include "layout/UnitConfigFile.h"
#include "layout/UnitInit.h"

#include <ce/winreg.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace sim {
namespace {

// What the manifest at one device path must say. Titles are not unique: NaviA, NaviB, NaviC and
// Navi2 all carry NAVI_MAIN, so the path is what identifies a row.
struct Program {
    const char* devicePath;
    const char* program;
    const char* title;
};

// The deployment table: every executable path with its host program and window title.
constexpr Program deploymentTable[] = {
    {"\\ResidentFlash\\Homedeck.exe", "homedeck", "HX_HOMEDECK"},
    {"\\ResidentFlash\\Wardkeep.exe", "wardkeep", "HX_Wardkeep"},
    {"\\ResidentFlash\\Apps\\Speedometer.exe", "standin", "SPEEDOMETER"},
    {"\\ResidentFlash\\Apps\\PhotoViewer.exe", "standin", "PHOTO_VIEWER"},
    {"\\ResidentFlash\\Apps\\AvIn.exe", "standin", "AVIN_VIEWER"},
    {"\\SDMMC DISK\\Navi\\NaviA.exe", "standin", "NAVI_MAIN"},
    {"\\SDMMC DISK\\Navi\\NaviB.exe", "standin", "NAVI_MAIN"},
    {"\\SDMMC DISK\\Navi\\NaviC.exe", "standin", "NAVI_MAIN"},
    {"\\SDMMC DISK\\Navi2\\Navi2.exe", "standin", "NAVI_MAIN"},
    {"\\ResidentFlash\\Apps\\Dmb.exe", "standin", "DMB_MAIN"},
    {"\\ResidentFlash\\Apps\\MoviePlayer.exe", "standin", "MOVIE_PLAYER"},
    {"\\ResidentFlash\\Apps\\AudioPlayer.exe", "standin", "AUDIO_PLAYER"},
    {"\\ResidentFlash\\Apps\\ManualViewer.exe", "standin", "MANUAL_VIEWER"},
    {"\\ResidentFlash\\Apps\\TextViewer.exe", "standin", "TEXT_VIEWER"},
    {"\\ResidentFlash\\Apps\\Settings.exe", "standin", "SETTINGS"},
    {"\\ResidentFlash\\Apps\\PhoneLink.exe", "standin", "PHONE_LINK"},
    {"\\SDMMC DISK\\PhoneLink\\PhoneLink.exe", "standin", "PHONE_LINK"},
    {"\\SDMMC DISK\\Voice\\VoiceLauncher.exe", "standin", "VOICE_LAUNCHER"},
    {"\\SDMMC DISK\\TRIP\\Trip.exe", "standin", "TRIP_MAIN"},
    {"\\ResidentFlash\\Apps\\MapMiniMenu.exe", "standin", "MAP_MINI_MENU"},
    {"\\ResidentFlash\\Apps\\TpegShell.exe", "standin", "TPEG_SHELL"},
    {"\\ResidentFlash\\Apps\\TpegParser.exe", "standin", "TPEG_PARSER"},
    {"\\ResidentFlash\\Apps\\WaveSound.exe", "standin", "WAVE_SOUND"},
    {"\\ResidentFlash\\Apps\\PhoneLinkManager.exe", "standin", "PHONE_LINK_MANAGER"},
    {"\\ResidentFlash\\Apps\\Logo.exe", "standin", "LOGO"},
    {"\\ResidentFlash\\Apps\\MsgPopup.exe", "standin", "MSG_POPUP"},
    {"\\ResidentFlash\\Apps\\ParkingLine.exe", "standin", "PARKING_LINE"},
    {"\\ResidentFlash\\Apps\\VoicePrompt.exe", "standin", "VOICE_PROMPT"},
};

// The executables that come and go with the phoneLink option, two in flash and one on the card. A
// path added here must also stand in the deployment table, because a default run installs them.
constexpr const char* phoneLinkPrograms[] = {
    "\\ResidentFlash\\Apps\\PhoneLink.exe",
    "\\SDMMC DISK\\PhoneLink\\PhoneLink.exe",
    "\\ResidentFlash\\Apps\\PhoneLinkManager.exe",
};

// Device paths that must be folders after a default run. Those under \SDMMC DISK are reached
// through the card link, so they also fail if the link is absent or broken.
constexpr const char* folders[] = {
    "\\DataStorage", "\\RAMDISK", "\\TEMP", "\\ResidentFlash\\System\\Images\\Homedeck",
    "\\ResidentFlash\\System\\Factory", "\\ResidentFlash\\Apps", "\\SDMMC DISK", "\\SDMMC DISK\\Navi",
    "\\SDMMC DISK\\Navi2", "\\SDMMC DISK\\TRIP", "\\SDMMC DISK\\Voice", "\\SDMMC DISK\\PhoneLink",
    "\\SDMMC DISK\\Manual", "\\SDMMC DISK\\ScreenSaver", "\\SDMMC DISK\\Selka\\User\\Selka3D",
};

class UnitInitTest : public UnitRootFixture {
protected:
    // Builds a new UnitInit for each call, so what a second run knows of the first can come only
    // from the files under root_. Calling it with no argument stands for a command line without
    // options.
    InitReport init(InitOptions options = {})
    {
        // Stands in for the real skin generator: it counts the call, leaves one recognisable
        // bitmap in the folder it was handed and reports success. It captures the fixture by
        // pointer, which holds because unitInit ends with this call.
        UnitInit unitInit(std::move(options), [this](const fs::path& folder, std::string&) {
            ++skinRuns_;
            writeFile(folder / "navi_main_bg.bmp", "BM fake");
            return true;
        });
        return unitInit.run(root_);
    }

    // The device path as the unit's programs see it (through the card link).
    unit::ResolvedPath resolve(const std::string& devicePath) const
    {
        const unit::PathResolution resolution = unit::DevicePath(root_ / "device").Resolve(devicePath);
        // This check does not stop the caller, so after a failed resolution the test goes on with
        // whatever path came back.
        EXPECT_TRUE(resolution.ok()) << devicePath << ": " << resolution.reason;
        return resolution.path;
    }

    unit::Registry loadRegistry() const
    {
        unit::Registry registry;
        const unit::RegistryLoadResult load = unit::RegistryFile::Load(root_ / "registry.reg", registry);
        // A load with complaints also fails here, so each test that reads the registry checks as
        // well that the file parses cleanly.
        EXPECT_TRUE(load.found && load.readable && load.problems.empty());
        return registry;
    }

    // Looks a number up below HKEY_LOCAL_MACHINE. An absent key, an absent value, another type or
    // a wrong size all give nullopt, so comparing the result with 7u fails instead of reading
    // stray bytes.
    static std::optional<std::uint32_t> dword(const unit::Registry& registry, std::string_view key, std::string_view name)
    {
        unit::Registry::KeyId id = unit::Registry::kNoKey;
        if (registry.OpenKey(unit::Registry::RootKey(unit::RegistryRoot::LocalMachine), key, &id) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        const unit::RegistryValue* value = registry.FindValue(id, name);
        if (value == nullptr || value->type != REG_DWORD || value->data.size() != 4) {
            return std::nullopt;
        }
        // The bytes are stored lowest first: 07 00 00 00 gives 7. The top byte is made unsigned
        // before the shift, since 0x80 or more shifted by 24 would run into the sign bit of an
        // int.
        return value->data[0] | value->data[1] << 8 | value->data[2] << 16 | static_cast<std::uint32_t>(value->data[3]) << 24;
    }

    // Adds up over the init() calls of one test. GoogleTest makes a new fixture object for each
    // test, so it starts from 0 every time.
    int skinRuns_ = 0;
};

TEST_F(UnitInitTest, LaysOutTheCompleteDeviceTree)
{
    const InitReport report = init();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.created);

    for (const char* folder : folders) {
        const unit::ResolvedPath path = resolve(folder);
        EXPECT_TRUE(path.exists && fs::is_directory(path.host)) << folder;
    }
    for (const Program& row : deploymentTable) {
        const unit::ResolvedPath path = resolve(row.devicePath);
        // Stops the test at an absent program, because the manifest is loaded from this path next.
        ASSERT_TRUE(path.exists) << row.devicePath;
        unit::ProgramManifest manifest;
        ASSERT_EQ(unit::ProgramManifest::Load(path.host, manifest).status, unit::ManifestLoad::Status::Loaded);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(manifest.Problems().empty()) << row.devicePath << ": " << manifest.Problems().front().message;
        EXPECT_EQ(manifest.Program(), row.program) << row.devicePath;
        EXPECT_EQ(manifest.Title(), row.title) << row.devicePath;
    }
    unit::ProgramManifest dmb;
    unit::ProgramManifest::Load(resolve("\\ResidentFlash\\Apps\\Dmb.exe").host, dmb);
    EXPECT_EQ(dmb.Mutex(), "DMB_MAIN");
    EXPECT_EQ(dmb.Role(), "media");
    unit::ProgramManifest phoneLink;
    unit::ProgramManifest::Load(resolve("\\ResidentFlash\\Apps\\PhoneLink.exe").host, phoneLink);
    EXPECT_EQ(phoneLink.WindowClass(), "Dialog");

    // The second path writes "Disk" where the tree has "DISK", so finding it also shows that
    // device paths are matched without regard to case, even on a host file system that tells the
    // two apart.
    for (const char* manual : {"\\SDMMC DISK\\Manual\\NaviManual2D.csd", "\\SDMMC Disk\\Manual\\NaviManual3D.csd",
                               "\\SDMMC DISK\\Manual\\사용자매뉴얼.csd"}) {
        EXPECT_TRUE(resolve(manual).exists) << manual;
    }
    // Both fonts are compared byte for byte with the host's copies; FSD.dat is NanumBarunGothic
    // under another name. The host needs the Nanum fonts installed, or init() has already failed
    // above.
    EXPECT_EQ(readFile(resolve("\\ResidentFlash\\System\\NanumGothic.ttf").host),
              readFile("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"));
    EXPECT_EQ(readFile(resolve("\\ResidentFlash\\System\\Factory\\FSD.dat").host),
              readFile("/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf"));
    EXPECT_EQ(skinRuns_, 1);
    EXPECT_TRUE(resolve("\\ResidentFlash\\System\\Images\\Homedeck\\navi_main_bg.bmp").exists);
}

TEST_F(UnitInitTest, CardsLieOutsideTheTreeBehindRelativeLinks)
{
    ASSERT_TRUE(init().ok);
    const fs::path link = root_ / "device" / "SDMMC DISK";
    ASSERT_TRUE(fs::is_symlink(link));
    // read_symlink gives the stored text, not the place it leads to. The target counts from the
    // folder that holds the link, so device/../cards/sd is meant, whatever the root is called.
    EXPECT_EQ(fs::read_symlink(link), fs::path("../cards/sd"));
    EXPECT_TRUE(resolve("\\SDMMC DISK").mountPoint.has_value());
    EXPECT_TRUE(fs::is_regular_file(root_ / "cards" / "sd" / "Navi" / "NaviC.exe"));
    EXPECT_TRUE(fs::is_directory(root_ / "cards" / "usb"));
    // symlink_status looks at the link itself. A plain exists() follows it and would also say
    // false for a link whose target is gone, which would hide a link that should not be there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "device" / "USB DISK")));

    // A copy of the root (as `unit script` makes) reaches its own card, not the original's.
    const fs::path copy = base_ / "copy";
    // copy_symlinks copies the link as a link. Without it the card's content would be copied into
    // device/ as a plain folder and the next check would have no link to follow.
    fs::copy(root_, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    EXPECT_EQ(fs::canonical(copy / "device" / "SDMMC DISK"), fs::canonical(copy / "cards" / "sd"));
}

TEST_F(UnitInitTest, RegistryAndConfigurationOfANewUnit)
{
    ASSERT_TRUE(init().ok);
    const unit::Registry registry = loadRegistry();
    EXPECT_EQ(RegistrySeed::model(registry), "WE900QL");
    EXPECT_TRUE(RegistrySeed::phoneLinkInstalled(registry));
    // The GPS index in the registry and gps_port in unit.conf both start at 7; the two files are
    // checked separately here.
    EXPECT_EQ(dword(registry, "Drivers\\BuiltIn\\GPS", "Index"), 7u);
    const std::string text = readFile(root_ / "registry.reg");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(text.rfind("REGEDIT4", 0), 0u);
    EXPECT_NE(text.find("\"ModelName\"=\"WE900QL\""), std::string::npos);
    EXPECT_NE(text.find("\"Index\"=dword:00000007"), std::string::npos);

    const UnitConfigRead config = UnitConfigFile::load(root_ / "unit.conf");
    EXPECT_TRUE(config.ok());
    // Defaults alone would give an equal config even from an empty file; this shows that init
    // writes each key out.
    EXPECT_TRUE(config.missingKeys.empty());
    EXPECT_EQ(config.config, UnitConfig{});
    EXPECT_TRUE(UnitRoot(root_).check().ok());
}

// A new unit starts from the programs' own defaults: init writes no data file of theirs.
TEST_F(UnitInitTest, NoSettingsFiles)
{
    ASSERT_TRUE(init().ok);
    EXPECT_TRUE(fs::is_empty(root_ / "device" / "DataStorage"));
    EXPECT_TRUE(fs::is_empty(root_ / "device" / "RAMDISK"));
    EXPECT_FALSE(resolve("\\SDMMC DISK\\TRIP\\TripInfo.cfg").exists);
    // The iterator does not follow links, so it skips the card behind device/SDMMC DISK, but it
    // still sees the card's files because cards/ lies under root_ too.
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name, "no_select.txt");
        EXPECT_NE(name, "SConfig.cfg");
        EXPECT_NE(name, "Homedeck.cfg");
    }
}

TEST_F(UnitInitTest, RunningAgainKeepsDataAndRegistryAndRefreshesPrograms)
{
    // The model is not the default WE900QL, so the run without options further down can show that
    // it was kept and not merely set again.
    ASSERT_TRUE(init({.model = "ZA3300T"}).ok);
    const fs::path settings = root_ / "device" / "DataStorage" / "SConfig.cfg";
    writeFile(settings, std::string(96, '\x05'));
    const fs::path trip = root_ / "cards" / "sd" / "TRIP" / "TripInfo.cfg";
    writeFile(trip, "trip");
    // Init lays this manual out itself, as the first test shows, so the test covers a file that
    // init knows but the user has replaced.
    const fs::path manual = root_ / "cards" / "sd" / "Manual" / "NaviManual3D.csd";
    writeFile(manual, "the user's own manual");
    // The unit changed its registry while it ran.
    {
        unit::Registry registry = loadRegistry();
        unit::Registry::KeyId key = unit::Registry::kNoKey;
        // CreateKey fills in key, which SetValue then needs, so the order matters. The four bytes
        // are the number 1 with the lowest byte first.
        registry.CreateKey(unit::Registry::RootKey(unit::RegistryRoot::LocalMachine), "SOFTWARE\\XLK\\State", &key);
        const BYTE one[4] = {1, 0, 0, 0};
        registry.SetValue(key, "EnableRendering", REG_DWORD, one, 4);
        ASSERT_TRUE(unit::RegistryFile::Save(registry, root_ / "registry.reg", nullptr));
    }
    // Taken after the save above, so the later comparison covers the change made while the unit
    // ran and not just what init wrote.
    const std::string registryBefore = readFile(root_ / "registry.reg");
    const fs::path dmb = root_ / "device" / "ResidentFlash" / "Apps" / "Dmb.exe";
    // Three kinds of damage that the next run must mend: a manifest with wrong content, a deleted
    // font and a deleted folder. Program files are rewritten even when they exist, unlike the
    // settings and manuals above.
    writeFile(dmb, "program = broken");
    fs::remove(root_ / "device" / "ResidentFlash" / "System" / "NanumGothic.ttf");
    fs::remove_all(root_ / "device" / "TEMP");

    const InitReport again = init();
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.created);
    EXPECT_EQ(readFile(settings), std::string(96, '\x05'));
    EXPECT_EQ(readFile(trip), "trip");
    EXPECT_EQ(readFile(manual), "the user's own manual");
    EXPECT_EQ(readFile(root_ / "registry.reg"), registryBefore);
    EXPECT_EQ(RegistrySeed::model(loadRegistry()), "ZA3300T");
    EXPECT_NE(readFile(dmb).find("title = DMB_MAIN"), std::string::npos);
    EXPECT_TRUE(fs::exists(root_ / "device" / "ResidentFlash" / "System" / "NanumGothic.ttf"));
    EXPECT_TRUE(fs::is_directory(root_ / "device" / "TEMP"));
    EXPECT_EQ(skinRuns_, 2);
}

// Laying a unit out again is its repair: what cuts left half written goes, the user's files stay.
TEST_F(UnitInitTest, RunningAgainRemovesTheTemporaryFilesOfInterruptedWrites)
{
    ASSERT_TRUE(init().ok);
    // Yields a process id whose owner has ended, so the names below look like those of a writer
    // that is gone. The child leaves through _exit to skip the exit handlers and stream flushing
    // it inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // Usable only after waitpid: until the child is reaped, its id still belongs to an existing
    // process entry.
    const std::string pid = std::to_string(child);
    const fs::path copy = root_ / "device" / "DataStorage" / (".SConfig.cfg.part-" + pid + "-1");
    const fs::path onCard = root_ / "cards" / "sd" / "TRIP" / (".trip.cfg.part-" + pid + "-4");
    const fs::path save = root_ / (".registry.reg.tmp-" + pid);
    // Differs from the first name only in the absent leading dot. That dot marks a temporary file,
    // so this one counts as the user's and must survive.
    const fs::path userFile = root_ / "device" / "DataStorage" / ("SConfig.cfg.part-" + pid + "-1");
    for (const fs::path& file : {copy, onCard, save, userFile}) {
        writeFile(file, "half written");
    }
    const InitReport again = init();
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(onCard));
    EXPECT_FALSE(fs::exists(save));
    EXPECT_TRUE(fs::exists(userFile));
    EXPECT_TRUE(std::any_of(again.notes.begin(), again.notes.end(), [](const std::string& note) {
        // The three are copy, onCard and save, which lie in the device tree, on the card and in
        // the root itself. Only the start of the note is compared, as the rest after the colon is
        // not fixed here.
        return note.rfind("removed 3 temporary files left by an interrupted write: ", 0) == 0;
    })) << ::testing::PrintToString(again.notes);
}

TEST_F(UnitInitTest, ModelOption)
{
    ASSERT_TRUE(init({.model = "YC300S"}).ok);
    EXPECT_EQ(RegistrySeed::model(loadRegistry()), "YC300S");
    ASSERT_TRUE(init().ok);
    EXPECT_EQ(RegistrySeed::model(loadRegistry()), "YC300S") << "a run without --model keeps the model";
    ASSERT_TRUE(init({.model = "ZA4400XR"}).ok);
    EXPECT_EQ(RegistrySeed::model(loadRegistry()), "ZA4400XR");

    // The tab is the control character. This run and the two after it must be refused without
    // touching the registry, which still names ZA4400XR at the end.
    const InitReport bad = init({.model = "bad\tname"});
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error, "the model name may not hold control characters");
    EXPECT_FALSE(init({.model = ""}).ok);
    // The 256 characters are refused for their length alone, since the letter itself is harmless.
    EXPECT_FALSE(init({.model = std::string(256, 'M')}).ok);
    EXPECT_EQ(RegistrySeed::model(loadRegistry()), "ZA4400XR");
}

TEST_F(UnitInitTest, NoCardOption)
{
    ASSERT_TRUE(init({.cardIn = false}).ok);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "device" / "SDMMC DISK")));
    // The card image is there, ready to be inserted.
    EXPECT_TRUE(fs::is_regular_file(root_ / "cards" / "sd" / "Navi" / "NaviC.exe"));
    EXPECT_TRUE(UnitRoot(root_).check().ok());

    // cardIn has three states: left out keeps the card as it is, true inserts it and false takes
    // it out. Both directions are tried from a state that differs, so each call has something to
    // change.
    ASSERT_TRUE(init().ok);
    EXPECT_FALSE(UnitRoot(root_).isCardIn(unit::CardSlot::SdCard)) << "a run without a card option keeps the card out";
    ASSERT_TRUE(init({.cardIn = true}).ok);
    EXPECT_TRUE(UnitRoot(root_).isCardIn(unit::CardSlot::SdCard));
    ASSERT_TRUE(init({.cardIn = false}).ok);
    EXPECT_FALSE(UnitRoot(root_).isCardIn(unit::CardSlot::SdCard));
    EXPECT_TRUE(fs::is_regular_file(root_ / "cards" / "sd" / "Navi" / "NaviC.exe")) << "removing keeps the image";
}

// Files written to "\SDMMC DISK" while the card was out make a plain folder; inserting the card
// over it would hide them, so init refuses and says what to do.
TEST_F(UnitInitTest, PlainCardFolderInTheWay)
{
    ASSERT_TRUE(init({.cardIn = false}).ok);
    // With the link gone, writeFile creates "SDMMC DISK" as a real folder under device/, just as a
    // program writing to the absent card would.
    writeFile(root_ / "device" / "SDMMC DISK" / "TRIP" / "trip.cfg", "written while out");
    const InitReport report = init({.cardIn = true});
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("a plain folder \\SDMMC DISK is in the way of the card"), std::string::npos) << report.error;
    // The refusal must come before the folder is touched, or the data written while the card was
    // out would be lost.
    EXPECT_EQ(readFile(root_ / "device" / "SDMMC DISK" / "TRIP" / "trip.cfg"), "written while out");
}

TEST_F(UnitInitTest, PhoneLinkOptions)
{
    ASSERT_TRUE(init({.phoneLink = false}).ok);
    EXPECT_FALSE(RegistrySeed::phoneLinkInstalled(loadRegistry()));
    for (const char* program : phoneLinkPrograms) {
        EXPECT_FALSE(resolve(program).exists) << program;
    }
    // Only the executables depend on the option; the card folder that held one of them belongs to
    // the layout and stays.
    EXPECT_TRUE(resolve("\\SDMMC DISK\\PhoneLink").exists);

    ASSERT_TRUE(init().ok);
    // As with the card, leaving the option out keeps the earlier choice. Installed is what a new
    // unit gets, so a run that fell back to that default would fail here.
    EXPECT_FALSE(RegistrySeed::phoneLinkInstalled(loadRegistry())) << "a run without a phone-link option keeps it";
    ASSERT_TRUE(init({.phoneLink = true}).ok);
    EXPECT_TRUE(RegistrySeed::phoneLinkInstalled(loadRegistry()));
    for (const char* program : phoneLinkPrograms) {
        EXPECT_TRUE(resolve(program).exists) << program;
    }
    ASSERT_TRUE(init({.phoneLink = false}).ok);
    EXPECT_FALSE(RegistrySeed::phoneLinkInstalled(loadRegistry()));
    EXPECT_FALSE(resolve("\\ResidentFlash\\Apps\\PhoneLinkManager.exe").exists);
}

TEST_F(UnitInitTest, UnusableRoots)
{
    // SetUp names root_ but does not create it, so its place is still free for a plain file.
    writeFile(root_, "a file");
    EXPECT_EQ(init().error, root_.string() + " exists and is not a folder");
    fs::remove(root_);

    writeFile(root_ / "notes.txt", "someone's files");
    const InitReport foreign = init();
    EXPECT_FALSE(foreign.ok);
    EXPECT_NE(foreign.error.find("is not empty and holds no unit"), std::string::npos);
    // Counts the entries directly in the root. The single one is notes.txt, so init refused before
    // it created a lock, a configuration or a folder there.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1) << "nothing was added";
    fs::remove_all(root_);

    EXPECT_EQ(UnitInit({}, nullptr).run("").error, "no unit root given");
}

TEST_F(UnitInitTest, DamagedConfigurationIsKept)
{
    ASSERT_TRUE(init().ok);
    // The misspelt key stands on the second line, which is where the ":2:" in the expected message
    // comes from.
    writeFile(root_ / "unit.conf", "gps_port = 7\nbootloader_verison = 2\n");
    const InitReport report = init();
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.error, (root_ / "unit.conf").string() +
                                ":2: unknown setting 'bootloader_verison' (mend or delete the file, then run `unit init` again)");
    // The file must come through unchanged, because the message asks the user to mend it and their
    // own text has to be there still.
    EXPECT_EQ(readFile(root_ / "unit.conf"), "gps_port = 7\nbootloader_verison = 2\n");
}

TEST_F(UnitInitTest, OlderConfigurationIsCompleted)
{
    ASSERT_TRUE(init().ok);
    // The last line has no newline on purpose. Init must end it before it appends the other keys,
    // or the first of them would run on behind the 2 and spoil both settings.
    writeFile(root_ / "unit.conf", "# mine\nbootloader_version = 2");
    ASSERT_TRUE(init().ok);
    const std::string text = readFile(root_ / "unit.conf");
    EXPECT_EQ(text.rfind("# mine\nbootloader_version = 2\n", 0), 0u);
    const UnitConfigRead read = UnitConfigFile::parse(text);
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.missingKeys.empty());
    // The user's 2 wins over the default 3; completing the file adds keys and changes none that
    // are set.
    EXPECT_EQ(read.config.bootloaderVersion, 2u);
}

TEST_F(UnitInitTest, MissingFontIsAMissingDependency)
{
    InitOptions options;
    // A folder that was never created, so the font lookup fails even on a host that has the fonts.
    options.fontFolder = base_ / "no-fonts";
    const InitReport report = init(options);
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("missing dependency: the font"), std::string::npos);
    EXPECT_NE(report.error.find("fonts-nanum"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_)) << "nothing is laid out without the fonts";
}

TEST_F(UnitInitTest, BusyRoot)
{
    ASSERT_TRUE(init().ok);
    std::string error;
    // The returned object holds the lock as long as it lives, so held must stay in scope until the
    // run below is over.
    const auto held = RootLock::acquire(root_ / "unit.lock", "unit run", error);
    ASSERT_TRUE(held.has_value()) << error;
    const InitReport report = init();
    EXPECT_FALSE(report.ok);
    // Holder and caller are the same process here, so the lock shuts out a second attempt even
    // from its own pid. The text in brackets is the label given to acquire.
    EXPECT_EQ(report.error, "the unit is busy: pid " + std::to_string(::getpid()) + " (unit run) is using it");
}

TEST_F(UnitInitTest, SkinFailureIsReported)
{
    UnitInit unitInit({}, [](const fs::path&, std::string& error) {
        // The text put into error is what init appends to its own "cannot generate the skin: " in
        // the report.
        error = "no graphics";
        return false;
    });
    const InitReport report = unitInit.run(root_);
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.error, "cannot generate the skin: no graphics");
}

}  // namespace
}  // namespace sim
