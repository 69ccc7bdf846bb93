/*
 * Maps device paths of the unit to host paths below a root folder, inserts and removes its cards,
 * and checks whether the root is fit to run. A card has two sides: an image folder under cards,
 * which stays, and a link in the device tree, which is there while the card is in. layoutPath goes
 * straight to the image, so it gives the same answer with the card in or out. check changes
 * nothing; it gathers what it finds and returns early where later tests would have nothing to look
 * at.
 */
#include "layout/UnitRoot.h"

#include "devices/ProgramManifest.h"
#include "devices/RegistryFile.h"
#include "devices/StorageCard.h"
#include "layout/UnitConfigFile.h"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // tolower takes only unsigned char values (and EOF), so the casts are needed for the bytes
        // of non-ASCII names.
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// "\A\B\c.exe" -> A/B/c.exe
fs::path relativeHostPath(std::string_view devicePath)
{
    fs::path relative;
    std::size_t start = 0;
    while (start < devicePath.size()) {
        const std::size_t stop = std::min(devicePath.find('\\', start), devicePath.size());
        // Empty parts are passed over, so leading, doubled and trailing backslashes do no harm:
        // "\A\\B\" gives A/B.
        if (stop > start) {
            relative /= std::string(devicePath.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return relative;
}

std::string reInit(const fs::path& root)
{
    return " (run `unit init " + root.string() + "` to repair it)";
}

}  // namespace

UnitRoot::UnitRoot(fs::path root) : root_(std::move(root))
{
}

fs::path UnitRoot::cardImage(unit::CardSlot slot) const
{
    return root_ / "cards" / (slot == unit::CardSlot::SdCard ? "sd" : "usb");
}

// A path under a card's mount point leads to that card's image, any other into the device tree.
// Case is ignored in the mount name only; the rest of the path keeps its spelling.
fs::path UnitRoot::layoutPath(std::string_view devicePath) const
{
    for (const unit::CardSlot slot : {unit::CardSlot::SdCard, unit::CardSlot::UsbDisk}) {
        const std::string mount = std::string("\\") + unit::MountPointName(slot);
        // The name must end where the mount name does. For a card mounted as "SDMMC DISK", "\SDMMC
        // DISK\Navi" is on the card, while "\SDMMC DISK2\Navi" stays in the device tree.
        if (startsWithNoCase(devicePath, mount) &&
            (devicePath.size() == mount.size() || devicePath[mount.size()] == '\\')) {
            return cardImage(slot) / relativeHostPath(devicePath.substr(mount.size()));
        }
    }
    return deviceTree() / relativeHostPath(devicePath);
}

bool UnitRoot::isCardIn(unit::CardSlot slot) const
{
    return unit::StorageCard::IsMounted(deviceTree(), slot);
}

// Inserting a card that is already in succeeds without a change.
bool UnitRoot::insertCard(unit::CardSlot slot, std::string& error) const
{
    std::error_code ec;
    const fs::path link = deviceTree() / unit::MountPointName(slot);
    if (fs::is_symlink(fs::symlink_status(link, ec))) {
        if (isCardIn(slot)) {
            return true;
        }
        fs::remove(link, ec);  // a link that leads nowhere is replaced
    } else if (fs::exists(fs::symlink_status(link, ec))) {
        // A plain folder or file may hold the user's data, so it is reported and not replaced; the
        // message says where its contents belong.
        error = "a plain " + std::string(fs::is_directory(link, ec) ? "folder" : "file") + " \\" +
                unit::MountPointName(slot) + " is in the way of the card (" + link.string() +
                "); move its files to " + cardImage(slot).string() + " or remove it";
        return false;
    }
    // Relative, so that a copied or moved root keeps its own card.
    const fs::path target = fs::path("..") / "cards" / cardImage(slot).filename();
    fs::create_directory_symlink(target, link, ec);
    if (ec) {
        error = "cannot insert the card at " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool UnitRoot::removeCard(unit::CardSlot slot, std::string& error) const
{
    // Without a link the card is out and there is nothing to do. A plain folder of that name is
    // left alone as well.
    if (!fs::is_symlink(fs::symlink_status(deviceTree() / unit::MountPointName(slot)))) {
        return true;
    }
    const unit::CardResult result = unit::StorageCard::Unmount(deviceTree(), slot);
    if (!result.ok) {
        error = result.error;
    }
    return result.ok;
}

// Called only while check has found no error, so the configuration has been read without problems
// and its boot program can be relied on to be the file's own or the default.
void UnitRoot::checkPrograms(RootCheck& check) const
{
    const UnitConfigRead config = UnitConfigFile::load(configFile());
    const fs::path boot = layoutPath(config.config.bootProgram);
    unit::ProgramManifest manifest;
    const unit::ManifestLoad load = unit::ProgramManifest::Load(boot, manifest);
    if (load.status != unit::ManifestLoad::Status::Loaded) {
        check.errors.push_back("the boot program " + config.config.bootProgram + " is missing or unreadable (" +
                               boot.string() + ")" + reInit(root_));
        return;
    }
    // A manifest can load well and still give the unit nothing to start, so this is a separate
    // error.
    if (!manifest.HasRunnableProgram()) {
        check.errors.push_back("the boot program " + config.config.bootProgram + " names no program to run" +
                               reInit(root_));
    }
}

void UnitRoot::checkCards(RootCheck& check) const
{
    std::error_code ec;
    for (const unit::CardSlot slot : {unit::CardSlot::SdCard, unit::CardSlot::UsbDisk}) {
        const fs::path link = deviceTree() / unit::MountPointName(slot);
        // The first test looks at the link itself, the second follows it: together they find a
        // link that leads to no folder. A slot without a link is just a card that is out.
        if (fs::is_symlink(fs::symlink_status(link, ec)) && !fs::is_directory(link, ec)) {
            check.errors.push_back(std::string("\\") + unit::MountPointName(slot) +
                                   " leads to a card image that is gone (" + link.string() + ")" + reInit(root_));
        }
    }
}

RootCheck UnitRoot::check() const
{
    RootCheck check;
    std::error_code ec;
    if (!fs::exists(root_, ec)) {
        check.errors.push_back(root_.string() + " does not exist (lay out a unit with `unit init " + root_.string() + "`)");
        return check;
    }
    if (!fs::is_directory(root_, ec)) {
        check.errors.push_back(root_.string() + " is not a folder");
        return check;
    }
    if (!fs::exists(configFile(), ec)) {
        check.errors.push_back(root_.string() + " is not a unit root: it has no unit.conf (lay out a unit with `unit init " +
                               root_.string() + "`)");
        return check;
    }
    // These problems do not end the check, so the user sees them along with those of the registry
    // and the cards.
    for (const UnitConfigProblem& problem : UnitConfigFile::load(configFile()).problems) {
        check.errors.push_back(configFile().string() + (problem.line > 0 ? ":" + std::to_string(problem.line) : "") +
                               ": " + problem.message);
    }
    if (!fs::is_directory(deviceTree(), ec)) {
        check.errors.push_back("the device tree " + deviceTree().string() + " is missing" + reInit(root_));
        return check;
    }
    if (!fs::exists(registryFile(), ec)) {
        check.errors.push_back("the registry " + registryFile().string() + " is missing" + reInit(root_));
    } else {
        // Loaded into a local object only to test the file. An unreadable registry is an error;
        // single bad lines are warnings, since the loader skips them and goes on.
        unit::Registry registry;
        const unit::RegistryLoadResult load = unit::RegistryFile::Load(registryFile(), registry);
        if (!load.readable) {
            check.errors.push_back("the registry " + registryFile().string() + " cannot be read: " + load.error);
        }
        for (const unit::RegistryFileProblem& problem : load.problems) {
            check.warnings.push_back(registryFile().string() + ":" + std::to_string(problem.line) + ": " +
                                     problem.message + " (the line is skipped)");
        }
    }
    // The boot program is looked up through the configuration, so it is tested only when nothing
    // before has failed. The card links depend on neither and are tested in any case.
    if (check.ok()) {
        checkPrograms(check);
    }
    checkCards(check);
    return check;
}

}  // namespace sim
