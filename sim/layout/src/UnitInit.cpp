/*
 * Lays out a new unit under a root folder, or repairs the one that is there; the presence of the
 * configuration file decides which. run makes its checks, takes the lock and then goes through the
 * steps in a chain that ends at the first failure, with the reason in the report. The registry
 * step reads the configuration written before it, and its outcome decides whether the phone link's
 * programs are written. A repair keeps existing settings, registry entries and manuals unless an
 * option changes them, but writes the manifests and fonts afresh.
 */
#include "layout/UnitInit.h"

#include "devices/AtomicFile.h"
#include "devices/LeftoverFiles.h"
#include "devices/RegistryFile.h"
#include "layout/ProgramDeployment.h"
#include "layout/RegistrySeed.h"
#include "layout/RootLock.h"
#include "layout/UnitConfigFile.h"

#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {

constexpr std::array<std::string_view, 6> deviceFolders = {
    "\\DataStorage",
    "\\RAMDISK",
    "\\TEMP",
    "\\ResidentFlash\\System\\Images\\Homedeck",
    "\\ResidentFlash\\System\\Factory",
    "\\ResidentFlash\\Apps",
};

// Kept apart from the device folders for reading only: layoutPath sends these paths to the card's
// image folder, so they can be made before the card is inserted or while it is out.
constexpr std::array<std::string_view, 8> cardFolders = {
    "\\SDMMC DISK\\Navi",   "\\SDMMC DISK\\Navi2",       "\\SDMMC DISK\\TRIP",
    "\\SDMMC DISK\\Voice",  "\\SDMMC DISK\\PhoneLink",   "\\SDMMC DISK\\Manual",
    "\\SDMMC DISK\\ScreenSaver", "\\SDMMC DISK\\Selka\\User\\Selka3D",
};

// A manual that is written only when the card has no file of that name; the title becomes the
// first line of its text.
struct Manual {
    std::string_view devicePath;
    std::string_view title;
};

constexpr std::array<Manual, 3> manuals = {{
    {"\\SDMMC DISK\\Manual\\NaviManual2D.csd", "Navigation manual (2D maps)"},
    {"\\SDMMC DISK\\Manual\\NaviManual3D.csd", "Navigation manual (3D maps)"},
    {"\\SDMMC DISK\\Manual\\사용자매뉴얼.csd", "사용자 매뉴얼 (user's manual)"},
}};

// Empty, or holding only the lock file of a layout that was stopped before it began.
bool isEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() != "unit.lock") {
            return false;
        }
    }
    return true;
}

bool makeFolder(const fs::path& folder, InitReport& report)
{
    std::error_code ec;
    // Missing parents are made too, and a folder that already exists is no error, so a repair can
    // run this over a full layout. The second test catches a path that is there but is not a
    // folder.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        report.error = "cannot create the folder " + folder.string() + ": " + (ec ? ec.message() : "a file is in the way");
        return false;
    }
    return true;
}

bool writeFile(const fs::path& file, std::string_view contents, InitReport& report)
{
    std::string error;
    if (!unit::AtomicFile::Write(file, contents, &error)) {
        report.error = "cannot write " + file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

UnitInit::UnitInit(InitOptions options, SkinWriter skin) : options_(std::move(options)), skin_(std::move(skin))
{
}

// Decides whether this run is a new layout or a repair and leaves the answer in report.created,
// which the later steps go by. It only reads, so a refusal here leaves the disk as it was. A root
// that does not exist yet is accepted; run makes it afterwards.
bool UnitInit::checkRoot(const fs::path& root, InitReport& report) const
{
    std::error_code ec;
    if (root.empty()) {
        report.error = "no unit root given";
        return false;
    }
    const UnitRoot unitRoot(root);
    if (fs::exists(root, ec) && !fs::is_directory(root, ec)) {
        report.error = root.string() + " exists and is not a folder";
        return false;
    }
    // The configuration is the first file the chain writes. A layout cut off after that point is
    // therefore taken up as a repair by the next run, which fills in the rest.
    report.created = !fs::exists(unitRoot.configFile(), ec);
    if (report.created && fs::is_directory(root, ec) && !isEmptyFolder(root)) {
        report.error = root.string() + " is not empty and holds no unit (it has no unit.conf): choose a new or empty folder";
        return false;
    }
    if (!report.created) {
        // A damaged configuration is the user's to mend: laying out over it would lose it.
        const UnitConfigRead config = UnitConfigFile::load(unitRoot.configFile());
        if (!config.ok()) {
            // Only the first problem is shown; a line of 0 means the whole file, so no number is
            // printed for it.
            const UnitConfigProblem& first = config.problems.front();
            report.error = unitRoot.configFile().string() + (first.line > 0 ? ":" + std::to_string(first.line) : "") +
                           ": " + first.message + " (mend or delete the file, then run `unit init` again)";
            return false;
        }
    }
    // The model is written only in the registry step. Testing it here stops a bad name before any
    // folder or file is made.
    if (options_.model) {
        report.error = RegistrySeed::modelProblem(*options_.model);
        if (!report.error.empty()) {
            return false;
        }
    }
    return true;
}

// The fonts are copied late in the chain, but looked for before the root is even created, so a
// missing package does not leave half a unit behind.
bool UnitInit::checkFonts(InitReport& report) const
{
    std::error_code ec;
    for (const std::string_view name : {systemFontSource, factoryFontSource}) {
        const fs::path font = options_.fontFolder / name;
        if (!fs::is_regular_file(font, ec)) {
            report.error = "missing dependency: the font " + font.string() +
                           " (Debian package fonts-nanum; install it with `apt-get install fonts-nanum`)";
            return false;
        }
    }
    return true;
}

bool UnitInit::makeFolders(const UnitRoot& unitRoot, InitReport& report) const
{
    for (const std::string_view folder : deviceFolders) {
        if (!makeFolder(unitRoot.layoutPath(folder), report)) {
            return false;
        }
    }
    for (const std::string_view folder : cardFolders) {
        if (!makeFolder(unitRoot.layoutPath(folder), report)) {
            return false;
        }
    }
    // The USB card gets its bare image folder and no link: layOutCards inserts only the SD card.
    return makeFolder(unitRoot.cardImage(unit::CardSlot::UsbDisk), report);
}

// Takes the phone link state as layOutRegistry found or set it, not the option, so that the
// programs on the unit agree with its registry also when no option was given.
bool UnitInit::writePrograms(const UnitRoot& unitRoot, bool phoneLink, InitReport& report) const
{
    for (const DeployedProgram& program : ProgramDeployment::all()) {
        const fs::path file = unitRoot.layoutPath(program.devicePath);
        if (program.phoneLink && !phoneLink) {
            std::error_code ec;
            // symlink_status looks at the entry itself, so only a plain file is removed; a link or
            // a folder of that name stays.
            if (fs::is_regular_file(fs::symlink_status(file, ec))) {
                fs::remove(file, ec);
            }
            continue;
        }
        // Catalog programs may lie outside the folders of makeFolders, so each one's parent is
        // made here. An existing manifest is overwritten.
        if (!makeFolder(file.parent_path(), report) || !writeFile(file, program.manifest, report)) {
            return false;
        }
    }
    return true;
}

bool UnitInit::copyFonts(const UnitRoot& unitRoot, InitReport& report) const
{
    const std::pair<std::string_view, std::string_view> fonts[] = {
        {systemFontSource, systemFont},
        {factoryFontSource, factoryFont},
    };
    for (const auto& [source, target] : fonts) {
        std::error_code ec;
        const fs::path to = unitRoot.layoutPath(target);
        // An existing font is replaced, so a repair brings back a damaged one. copy_file makes no
        // folders; the target's folder has to exist by now.
        fs::copy_file(options_.fontFolder / source, to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            report.error = "cannot copy the font " + (options_.fontFolder / source).string() + " to " + to.string() +
                           ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool UnitInit::writeSkin(const UnitRoot& unitRoot, InitReport& report) const
{
    // A run without a skin writer is allowed and leaves only a note, while a writer that fails
    // ends the layout.
    if (!skin_) {
        report.notes.push_back("no skin was generated: Homedeck will log \"Image not found\" for its images");
        return true;
    }
    std::string error;
    if (!skin_(unitRoot.layoutPath(imageFolder), error)) {
        report.error = "cannot generate the skin: " + error;
        return false;
    }
    return true;
}

bool UnitInit::writeManuals(const UnitRoot& unitRoot, InitReport& report) const
{
    for (const Manual& manual : manuals) {
        const fs::path file = unitRoot.layoutPath(manual.devicePath);
        std::error_code ec;
        // The status is that of the entry itself, so a link whose target is gone also counts as
        // existing and is not written over.
        if (fs::exists(fs::symlink_status(file, ec))) {
            continue;  // the card's own files are the user's once they exist
        }
        const std::string text = std::string(manual.title) + "\r\n\r\nA manual file of the simulated unit.\r\n";
        if (!writeFile(file, text, report)) {
            return false;
        }
    }
    return true;
}

// Seeds a new registry, or loads the existing one and applies only the options that were given. On
// success phoneLink is read back from the registry, since without an option only the registry
// knows the answer.
bool UnitInit::layOutRegistry(const UnitRoot& unitRoot, bool created, bool& phoneLink, InitReport& report) const
{
    unit::Registry registry;
    std::error_code ec;
    // An existing unit whose registry file is gone gets a freshly seeded one, like a new unit,
    // with a note in the report.
    const bool fresh = created || !fs::exists(unitRoot.registryFile(), ec);
    if (fresh) {
        if (!created) {
            report.notes.push_back("the registry was missing: laid out a new one");
        }
        // The GPS port is taken from the configuration file so that the two agree, which is why
        // layOutConfig has to run first.
        const UnitConfigRead config = UnitConfigFile::load(unitRoot.configFile());
        // Without options a new registry gets the default model and an installed phone link.
        if (!RegistrySeed::seed(registry, options_.model.value_or(std::string(RegistrySeed::defaultModel)),
                                options_.phoneLink.value_or(true), config.config.gpsPort, report.error)) {
            return false;
        }
    } else {
        const unit::RegistryLoadResult load = unit::RegistryFile::Load(unitRoot.registryFile(), registry);
        if (!load.readable) {
            report.error = "cannot read the registry " + unitRoot.registryFile().string() + ": " + load.error;
            return false;
        }
        for (const unit::RegistryFileProblem& problem : load.problems) {
            report.notes.push_back(unitRoot.registryFile().string() + ":" + std::to_string(problem.line) + ": " +
                                   problem.message + " (skipped)");
        }
        // The revision tells whether the setters changed anything. If it did not move, the file is
        // not written again and keeps its text as it is, lines the loader skipped included.
        const std::uint64_t before = registry.Revision();
        if ((options_.model && !RegistrySeed::setModel(registry, *options_.model, report.error)) ||
            (options_.phoneLink && !RegistrySeed::setPhoneLink(registry, *options_.phoneLink, report.error))) {
            return false;
        }
        if (registry.Revision() == before) {
            phoneLink = RegistrySeed::phoneLinkInstalled(registry);
            report.notes.push_back("kept the registry " + unitRoot.registryFile().string());
            return true;
        }
    }
    phoneLink = RegistrySeed::phoneLinkInstalled(registry);
    std::string error;
    if (!unit::RegistryFile::Save(registry, unitRoot.registryFile(), &error)) {
        report.error = "cannot write the registry " + unitRoot.registryFile().string() + ": " + error;
        return false;
    }
    return true;
}

bool UnitInit::layOutConfig(const UnitRoot& unitRoot, bool created, InitReport& report) const
{
    if (created) {
        std::string error;
        if (!UnitConfigFile::save(unitRoot.configFile(), UnitConfig{}, error)) {
            report.error = "cannot write " + unitRoot.configFile().string() + ": " + error;
            return false;
        }
        return true;
    }
    // A file from an older layout keeps every line; the settings it lacks are added.
    const UnitConfigRead read = UnitConfigFile::load(unitRoot.configFile());
    // checkRoot has already turned away a configuration with problems, so only absent settings are
    // left to deal with.
    if (read.missingKeys.empty()) {
        return true;
    }
    std::string text;
    std::string error;
    if (!unit::AtomicFile::Read(unitRoot.configFile(), text, UnitConfigFile::maxFileSize, &error)) {
        report.error = "cannot read " + unitRoot.configFile().string() + ": " + error;
        return false;
    }
    // The added text starts with a comment line. Without the newline it would join an unfinished
    // last line, as in "gps_port = 7# clock_start: ...", and spoil that value.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    text += UnitConfigFile::serializeKeys(UnitConfig{}, read.missingKeys);
    return writeFile(unitRoot.configFile(), text, report);
}

bool UnitInit::layOutCards(const UnitRoot& unitRoot, bool created, InitReport& report) const
{
    // Three cases: a given option is followed, a new unit without one gets its card inserted, and
    // a repair without one leaves the card as it is.
    const std::optional<bool> cardIn = created ? std::optional<bool>(options_.cardIn.value_or(true)) : options_.cardIn;
    if (!cardIn) {
        return true;
    }
    return *cardIn ? unitRoot.insertCard(unit::CardSlot::SdCard, report.error)
                   : unitRoot.removeCard(unit::CardSlot::SdCard, report.error);
}

// Laying a unit out again is its repair: the temporary files a cut left behind go, as at a boot.
void UnitInit::removeLeftovers(const UnitRoot& unitRoot, InitReport& report) const
{
    // One sweep collects the results of all the calls below, so the report gets a single summary.
    // Problems become notes too and do not stop the repair.
    unit::LeftoverSweep sweep;
    unit::LeftoverFiles::Sweep(unitRoot.deviceTree(), true, sweep);
    for (const unit::CardSlot slot : {unit::CardSlot::SdCard, unit::CardSlot::UsbDisk}) {
        unit::LeftoverFiles::Sweep(unitRoot.cardImage(slot), true, sweep);
    }
    unit::LeftoverFiles::Sweep(unitRoot.root(), false, sweep);
    if (!sweep.removed.empty()) {
        report.notes.push_back(unit::LeftoverFiles::Describe(sweep));
    }
    for (const std::string& problem : sweep.problems) {
        report.notes.push_back("leftover temporary files: " + problem);
    }
}

// The report tells how far the run came: started is set once the lock is held, and ok only when
// every step passed. With started set and ok false, part of the layout may already be on disk.
InitReport UnitInit::run(const fs::path& root)
{
    InitReport report;
    // The root has to exist before the lock is taken, since acquire creates the lock file but not
    // its folder.
    if (!checkRoot(root, report) || !checkFonts(report) || !makeFolder(root, report)) {
        return report;
    }
    const UnitRoot unitRoot(root);
    // The lock lasts as long as this variable, that is until run returns; it has to stay a named
    // local and not a temporary.
    const std::optional<RootLock> lock = RootLock::acquire(unitRoot.lockFile(), "unit init", report.error);
    if (!lock) {
        return report;
    }
    bool phoneLink = false;
    report.started = true;
    if (!report.created) {
        removeLeftovers(unitRoot, report);
    }
    // The order matters: the registry needs the configuration, the programs need phoneLink from
    // the registry step, the fonts and manuals need their folders, and inserting the card needs
    // the device tree to put its link in.
    report.ok = layOutConfig(unitRoot, report.created, report) && makeFolders(unitRoot, report) &&
                layOutRegistry(unitRoot, report.created, phoneLink, report) &&
                writePrograms(unitRoot, phoneLink, report) && copyFonts(unitRoot, report) && writeSkin(unitRoot, report) &&
                writeManuals(unitRoot, report) && layOutCards(unitRoot, report.created, report);
    return report;
}

}  // namespace sim
