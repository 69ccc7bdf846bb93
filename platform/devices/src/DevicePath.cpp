/*
 * Turns a device path into a host path that stays within the unit's root folder or a mounted card.
 * Resolve first rules out stream devices, then Split checks the text and cuts it into names
 * without touching the disk, and Walk follows those names folder by folder, matching
 * case-insensitively and checking where each link leads. A path that does not exist is still a
 * result, not a refusal, and carries the host path it would have.
 */
#include "devices/DevicePath.h"

#include "devices/NameCase.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace unit {
namespace {

constexpr std::size_t kMaxComponent = 255;  // the host's limit for one name

PathResolution Refuse(PathRefusal refusal, std::string reason)
{
    PathResolution result;
    result.refusal = refusal;
    result.reason = std::move(reason);
    return result;
}

bool IsDriveLetter(std::string_view text)
{
    return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

// Characters CE does not accept in a file or folder name.
bool IsForbiddenInName(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

// Splits and checks the path; an empty vector with no refusal is the root.
PathResolution Split(std::string_view devicePath, std::vector<std::string>& parts)
{
    if (devicePath.find('\0') != std::string_view::npos)
        return Refuse(PathRefusal::Escape, "it contains a NUL byte");
    if (devicePath.empty())
        return Refuse(PathRefusal::InvalidName, "it is empty");
    if (devicePath.front() == '/')
        return Refuse(PathRefusal::Escape, "a host path is not a device path");
    if (devicePath.find('/') != std::string_view::npos)
        return Refuse(PathRefusal::Escape, "'/' is not a separator of device paths");
    // Tested before the names are checked, where the ':' would make this an invalid name and not
    // an escape.
    if (IsDriveLetter(devicePath))
        return Refuse(PathRefusal::Escape, "a drive is not part of the unit");
    std::size_t start = 0;
    // Empty parts are dropped, so "\A\\B\" gives "A" and "B", and "\" gives nothing, which is the
    // root. At the last part `end` is the size, so `start` passes it and the loop ends.
    while (start <= devicePath.size()) {
        std::size_t end = devicePath.find('\\', start);
        if (end == std::string_view::npos)
            end = devicePath.size();
        const std::string_view part = devicePath.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        if (part == "." || part == "..")
            return Refuse(PathRefusal::Escape, "a \"" + std::string(part) + "\" component would leave its folder");
        if (part.size() > kMaxComponent)
            return Refuse(PathRefusal::InvalidName, "a component is longer than 255 bytes");
        if (std::any_of(part.begin(), part.end(), IsForbiddenInName))
            return Refuse(PathRefusal::InvalidName, "a component holds a character not allowed in names");
        parts.emplace_back(part);
    }
    return {};
}

// The on-disk name in `folder` that matches `name`: the exact name if present, otherwise the
// byte-wise smallest name equal to it without regard to case.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link is found here and Walk can
    // report it as broken.
    if (fs::exists(fs::symlink_status(folder / name, ec)))
        return name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        // Folder order is not defined by the host. Taking the smallest name makes the choice
        // repeatable: of "README" and "Readme", a search for "readme" gives "README".
        if (EqualsNoCase(candidate, name) && (!best || candidate < *best))
            best = std::move(candidate);
    }
    return best;
}

bool IsInside(const fs::path& base, const fs::path& path)
{
    // Compares whole components, so "/unit2/x" is not inside "/unit", while "/unit" itself is.
    // Both paths must be canonical, or ".." and links would defeat the comparison.
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

fs::path AppendRest(fs::path host, const std::vector<std::string>& parts, std::size_t from)
{
    for (std::size_t i = from; i < parts.size(); ++i)
        host /= parts[i];
    return host;
}

}  // namespace

DevicePath::DevicePath(const fs::path& unitRoot)
{
    std::error_code ec;
    fs::path root = fs::canonical(unitRoot, ec);
    // root_ stays empty unless the folder exists, and Resolve then refuses every path.
    if (!ec && fs::is_directory(root, ec))
        root_ = std::move(root);
}

std::optional<StreamDeviceName> DevicePath::ParseStreamDevice(std::string_view devicePath)
{
    // Three letters, one to three digits and a colon make 5 to 7 characters. The name must be the
    // whole path: "\COM1:" fails on its backslash.
    if (devicePath.size() < 5 || devicePath.size() > 7 || devicePath.back() != ':')
        return std::nullopt;
    const std::string_view letters = devicePath.substr(0, 3);
    const std::string_view digits = devicePath.substr(3, devicePath.size() - 4);
    const auto isAlpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!std::all_of(letters.begin(), letters.end(), isAlpha) || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    StreamDeviceName name{std::string(letters), 0};
    // "COM12:" gives 1, then 1 * 10 + 2 = 12. Three digits end at 999, so the index cannot
    // overflow.
    for (char c : digits)
        name.index = name.index * 10 + (c - '0');
    return name;
}

PathResolution DevicePath::Resolve(std::string_view devicePath) const
{
    if (root_.empty())
        return Refuse(PathRefusal::NoRoot, "the unit root folder does not exist");
    // Has to come before Split, which would refuse the colon as a forbidden character.
    if (ParseStreamDevice(devicePath))
        return Refuse(PathRefusal::StreamDevice, "it names a stream device, not a file");
    std::vector<std::string> parts;
    PathResolution split = Split(devicePath, parts);
    if (!split.ok())
        return split;
    return Walk(parts);
}

PathResolution DevicePath::Walk(const std::vector<std::string>& parts) const
{
    PathResolution result;
    ResolvedPath& out = result.path;
    fs::path current = root_;
    fs::path containment = root_;  // the tree that links may not leave: the root, or the card
    out.parentExists = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const std::optional<std::string> match = FindEntry(current, parts[i]);
        // For "\A\B\C" with only A present, the host path becomes A/B/C below the root and
        // parentExists is false. If just C is missing, it is the last part and parentExists is
        // true, so the entry could be created. The name stays as the caller wrote it.
        if (!match) {
            out.host = AppendRest(current, parts, i);
            out.entry = out.host;
            out.name = parts.back();
            out.parentExists = last;
            return result;
        }
        const fs::path entry = current / *match;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(entry, ec))) {
            // Only a link directly in the root can be a card; the same name deeper down is treated
            // as an ordinary link.
            const std::optional<CardSlot> slot = i == 0 ? CardSlotForName(*match) : std::nullopt;
            fs::path target = fs::canonical(entry, ec);
            if (ec)
                return Refuse(PathRefusal::BrokenLink, "the link \"" + *match + "\" leads nowhere");
            if (!slot && !IsInside(containment, target))
                return Refuse(PathRefusal::Escape, "the link \"" + *match + "\" leads out of the unit");
            if (slot) {
                // From here on links are held to the card's folder, so one on the card that points
                // back into the unit's root is refused as well.
                containment = target;
                out.card = slot;
                if (last)
                    out.mountPoint = slot;
            }
            current = std::move(target);
        } else {
            current = entry;
        }
        if (last) {
            out.host = current;
            // When the last part is a link, `entry` is the link's own path and `host` is where it
            // leads. For a mounted "\USB DISK" these are the link in the root and the image
            // folder.
            out.entry = entry;
            out.name = *match;
            out.exists = true;
            return result;
        }
        // A file stands where a folder is needed. `current` already includes parts[i], so the rest
        // is appended from i + 1: "\a.txt\b" gives a.txt/b with no parent.
        if (!fs::is_directory(current, ec)) {
            out.host = AppendRest(current, parts, i + 1);
            out.entry = out.host;
            out.name = parts.back();
            out.parentExists = false;
            return result;
        }
    }
    // Reached only when there are no parts, because the last part returns from inside the loop.
    out.host = root_;
    out.entry = root_;
    out.exists = true;
    out.isRoot = true;
    return result;
}

}  // namespace unit
