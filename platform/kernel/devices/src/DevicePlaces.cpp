/*
 * Works out where the unit's files lie on the host. A configured path wins; an empty one falls
 * back to a place beside the device tree or, for programs, to the folder of the running
 * executable.
 */
#include "DevicePlaces.h"

#include <system_error>

namespace fs = std::filesystem;

namespace unitkernel {
namespace {

// "ROOT/device/" and "ROOT/device" both give "ROOT".
fs::path layoutBase(const fs::path& deviceTree)
{
    // Normalizing keeps a trailing slash, which shows as an empty file name. One parent_path()
    // then only drops the slash, and the second drops "device". A bare "device" gives an empty
    // base, so the defaults become relative paths.
    fs::path tree = deviceTree.lexically_normal();
    if (!tree.empty() && tree.filename().empty())
        tree = tree.parent_path();
    return tree.parent_path();
}

fs::path runningExecutableFolder()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Neither call throws: if the link cannot be read the current folder is used, and if that
    // fails too the result is empty.
    return ec ? fs::current_path(ec) : self.parent_path();
}

fs::path orDefault(const fs::path& configured, const fs::path& fallback)
{
    return configured.empty() ? fallback : configured;
}

}  // namespace

DevicePlaces DevicePlaces::from(const KernelConfig& config)
{
    const fs::path base = layoutBase(config.unitRoot);
    DevicePlaces places;
    places.deviceTree = config.unitRoot;
    // Written out instead of using orDefault(), so the link is read only when no folder is
    // configured.
    places.programDir = config.programDir.empty() ? runningExecutableFolder() : config.programDir;
    places.registryFile = orDefault(config.registryFile, base / "registry.reg");
    places.sdCardImage = orDefault(config.sdCardImage, base / "cards" / "sd");
    places.usbDiskImage = orDefault(config.usbDiskImage, base / "cards" / "usb");
    return places;
}

const fs::path& DevicePlaces::cardImage(unit::CardSlot slot) const
{
    return slot == unit::CardSlot::SdCard ? sdCardImage : usbDiskImage;
}

}  // namespace unitkernel
