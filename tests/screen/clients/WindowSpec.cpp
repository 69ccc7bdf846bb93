/*
 * Turns the command line of the test client into a list of window specs. parseSpecs cuts the text
 * at semicolons and each part at white space, reads six fixed words with parseInt and parseColour,
 * and gives the remaining words to parseFlag one by one. The first word that does not fit ends the
 * parsing with a reason, so a typo in a test shows up in the log instead of as a wrong window.
 */
#include "WindowSpec.h"

#include <cstdlib>
#include <sstream>

namespace screenclient {

namespace {

// The whole text has to be a decimal number: "12a" stops at the "a" and is refused. `out` is
// written only on success.
bool parseInt(const std::string& text, int& out)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseFlag(const std::string& flag, WindowSpec& spec)
{
    // Gives the text after "key=", or nothing when the flag does not begin with it; "child=P"
    // gives "P" for the key child.
    auto value = [&flag](const char* key) -> std::optional<std::string> {
        std::string prefix = std::string(key) + "=";
        if (flag.rfind(prefix, 0) != 0)
            return std::nullopt;
        return flag.substr(prefix.size());
    };
    int ms = 0;
    if (flag == "topmost")
        spec.topmost = true;
    else if (flag == "disabled")
        spec.disabled = true;
    else if (flag == "hidden")
        spec.hidden = true;
    else if (flag == "notitle")
        spec.noTitle = true;
    else if (flag == "nopaint")
        spec.noPaint = true;
    else if (flag == "purge")
        spec.purge = true;
    else if (flag == "ignorepaint")
        spec.ignorePaint = true;
    else if (flag == "defaultpaint")
        spec.defaultPaint = true;
    else if (auto p = value("child"))
        spec.parent = *p;
    else if (auto b = value("brush"))
        spec.brush = parseColour(*b);
    else if (auto r = value("redraw"); r && parseInt(*r, ms) && ms > 0)
        spec.redrawMs = static_cast<UINT>(ms);
    else
        return false;
    // A "brush=" flag with a bad colour has been matched above but left the brush empty, so it is
    // refused here.
    return !flag.starts_with("brush=") || spec.brush.has_value();
}

}  // namespace

std::optional<COLORREF> parseColour(const std::string& text)
{
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (text.size() != 6 || *end != '\0')
        return std::nullopt;
    // RGB puts red in the lowest byte, so "FF8000" becomes 0x0080FF.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

bool parseSpecs(const std::string& commandLine, std::vector<WindowSpec>& out, std::string& error)
{
    std::istringstream all(commandLine);
    for (std::string part; std::getline(all, part, ';');) {
        std::istringstream in(part);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        // Empty parts are skipped, so a trailing semicolon does no harm and an empty command line
        // succeeds with no windows.
        if (words.empty())
            continue;
        WindowSpec spec;
        spec.name = words[0];
        // The size test has to come first, since words[5] does not exist in a short part.
        auto colour = words.size() >= 6 ? parseColour(words[5]) : std::nullopt;
        if (words.size() < 6 || !parseInt(words[1], spec.x) || !parseInt(words[2], spec.y) ||
            !parseInt(words[3], spec.width) || !parseInt(words[4], spec.height) || !colour) {
            error = "expected NAME X Y WIDTH HEIGHT RRGGBB in \"" + part + "\"";
            return false;
        }
        spec.colour = *colour;
        for (std::size_t i = 6; i < words.size(); ++i) {
            if (!parseFlag(words[i], spec)) {
                error = "unknown flag \"" + words[i] + "\"";
                return false;
            }
        }
        out.push_back(spec);
    }
    return true;
}

}  // namespace screenclient
