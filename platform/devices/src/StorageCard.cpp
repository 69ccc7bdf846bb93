/*
 * Mounts a storage card by placing a directory link, named after the slot's mount point, in the
 * unit root. The link is the only record of a mount, so the three operations find out the state by
 * searching the root for it.
 */
#include "devices/StorageCard.h"

#include "devices/NameCase.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace unit {
namespace {

CardResult Fail(std::string error) { return CardResult{false, std::move(error)}; }

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The entry in the root whose name is the slot's mount point, whatever its case.
std::optional<fs::path> FindMountEntry(const fs::path& root, CardSlot slot)
{
    std::error_code ec;
    // An error ends the loop, so a root that cannot be read looks like one without the entry.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), MountPointName(slot)))
            return it->path();
    }
    return std::nullopt;
}

bool IsInside(const fs::path& base, const fs::path& path)
{
    // Compares whole path components: /a/unit2 is not inside /a/unit, but a path is inside itself.
    // Mount passes canonical paths, so links and ".." cannot hide the real place.
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

}  // namespace

CardResult StorageCard::Mount(const fs::path& unitRoot, CardSlot slot, const fs::path& imageFolder)
{
    std::error_code ec;
    const fs::path root = fs::canonical(unitRoot, ec);
    if (ec || !fs::is_directory(root))
        return Fail("the unit root " + Quoted(unitRoot) + " does not exist");
    const fs::path image = fs::canonical(imageFolder, ec);
    if (ec || !fs::is_directory(image))
        return Fail("the card image folder " + Quoted(imageFolder) + " does not exist");
    // Using the root itself as the image would make a loop, and a folder below it would be
    // reachable by two paths.
    if (IsInside(root, image))
        return Fail("the card image " + Quoted(image) + " lies inside the device tree");
    if (std::optional<fs::path> existing = FindMountEntry(root, slot)) {
        // symlink_status looks at the link, not its target, so a card whose image folder has gone
        // still counts as mounted here.
        if (fs::is_symlink(fs::symlink_status(*existing, ec)))
            return Fail(std::string("a card is already mounted at \\") + MountPointName(slot));
        return Fail(std::string("a plain ") + (fs::is_directory(*existing, ec) ? "folder" : "file") + " \\" +
                    existing->filename().string() + " is in the way of the card; remove it first");
    }
    fs::create_directory_symlink(image, root / MountPointName(slot), ec);
    if (ec)
        return Fail(std::string("cannot mount the card at \\") + MountPointName(slot) + ": " + ec.message());
    return CardResult{true, {}};
}

CardResult StorageCard::Unmount(const fs::path& unitRoot, CardSlot slot)
{
    std::error_code ec;
    const std::optional<fs::path> existing = FindMountEntry(unitRoot, slot);
    // A plain file or folder with the mount point's name is not a card and is left in place.
    if (!existing || !fs::is_symlink(fs::symlink_status(*existing, ec)))
        return Fail(std::string("no card is mounted at \\") + MountPointName(slot));
    // remove() on a link removes the link only, never the card image it points to.
    fs::remove(*existing, ec);
    if (ec)
        return Fail(std::string("cannot unmount the card at \\") + MountPointName(slot) + ": " + ec.message());
    return CardResult{true, {}};
}

bool StorageCard::IsMounted(const fs::path& unitRoot, CardSlot slot)
{
    std::error_code ec;
    const std::optional<fs::path> existing = FindMountEntry(unitRoot, slot);
    // Also requires the target to be a directory. A link to a vanished image is therefore not
    // mounted here, though Mount still refuses the slot and Unmount can remove the link.
    return existing && fs::is_symlink(fs::symlink_status(*existing, ec)) && fs::is_directory(*existing, ec);
}

}  // namespace unit
