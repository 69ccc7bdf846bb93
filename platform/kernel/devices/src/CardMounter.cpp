/*
 * Mounts a storage card by creating a directory link to its image in the root of the device tree.
 * Both folders are resolved to real paths first, then every reason to refuse is checked, and the
 * link is made last, so a refusal leaves the tree untouched.
 */
#include "CardMounter.h"

#include <devices/NameCase.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace unitkernel {
namespace {

unit::CardResult fail(std::string error) { return unit::CardResult{false, std::move(error)}; }

bool isInside(const fs::path& base, const fs::path& path)
{
    // Compares whole path components, so /u/device2 is not inside /u/device. Equal paths count as
    // inside. Both must be canonical, or links and ".." would mislead it.
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

// An entry of the root whose name is the mount point's, whatever its case.
bool hasEntryNamed(const fs::path& root, const char* name, fs::path& found)
{
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (unit::EqualsNoCase(it->path().filename().string(), name)) {
            found = it->path();
            return true;
        }
    }
    return false;
}

}  // namespace

unit::CardResult CardMounter::mount(const fs::path& deviceTree, unit::CardSlot slot, const fs::path& image)
{
    std::error_code ec;
    const fs::path root = fs::canonical(deviceTree, ec);
    if (ec || !fs::is_directory(root))
        return fail("the device tree " + deviceTree.string() + " does not exist");
    const fs::path target = fs::canonical(image, ec);
    if (ec || !fs::is_directory(target))
        return fail("the card image folder " + image.string() + " does not exist");
    // An image equal to the root would make the tree contain itself through the link.
    if (isInside(root, target))
        return fail("the card image " + target.string() + " lies inside the device tree");
    const char* name = unit::MountPointName(slot);
    fs::path existing;
    if (hasEntryNamed(root, name, existing)) {
        // symlink_status looks at the link itself; following it would make a mounted card look
        // like a plain folder.
        if (fs::is_symlink(fs::symlink_status(existing, ec)))
            return fail(std::string("a card is already mounted at \\") + name);
        return fail("a plain entry \\" + existing.filename().string() + " is in the way of the card");
    }
    // A relative link is resolved from the folder that holds it, here the root. The result is
    // empty when no relative path exists, and then the absolute one is used.
    fs::path link = target.lexically_relative(root);
    if (link.empty())
        link = target;
    fs::create_directory_symlink(link, root / name, ec);
    if (ec)
        return fail(std::string("cannot mount the card at \\") + name + ": " + ec.message());
    return unit::CardResult{true, {}};
}

}  // namespace unitkernel
