/*
 * Turns a program manifest into a StandinConfig or an error text, collecting warnings on the way.
 * The role is set first because it decides which other keys count; each key is then looked up in a
 * rule table whose setter checks and stores the value. A setter reports failure by a non-empty
 * message, which ends the load, while unknown keys and keys of another role are skipped with a
 * warning. Checks across several keys come last, and the config is handed over only when they
 * pass.
 */
#include "standin/StandinConfigLoader.h"

#include "devices/NameCase.h"

#include <charconv>
#include <functional>
#include <limits>

namespace standin {

namespace {

constexpr long kMaxDelayMs = 3600000;  // an hour: any longer is a typing mistake
// Bounds positions in both directions (-4096 to 4096) and sizes from 1 to 4096.
constexpr int kMaxCoordinate = 4096;
// Limits every Text setting, paths and font names included, and counts bytes, not characters.
constexpr size_t kMaxTitleBytes = 255;

// Decimal or 0x-hex, optionally negative, the whole text.
std::optional<long> ParseNumber(std::string_view text)
{
    bool negative = false;
    // The sign is cut off by hand because from_chars accepts no leading plus and the 0x prefix is
    // looked for after it.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // "-0x1F" arrives here as "0x1F", is read as 1F in base 16 and ends as -31. A bare "0x" is too
    // short for this branch and fails below, because decimal reading stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // One sign only, and before the digits ("--5" and "0x-5" are no numbers).
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        return std::nullopt;
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end test refuses trailing text: "12ms" would otherwise pass as 12. A number too large
    // for long is reported through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // A second sign was refused above, so value is not negative here and negating it cannot
    // overflow.
    return negative ? -value : value;
}

// Text in neither list, such as "2", gives no value, so that the caller can tell it from a plain
// "no".
std::optional<bool> ParseFlag(std::string_view text)
{
    for (std::string_view yes : {"1", "yes", "true", "on"}) {
        if (unit::EqualsNoCase(text, yes))
            return true;
    }
    for (std::string_view no : {"0", "no", "false", "off"}) {
        if (unit::EqualsNoCase(text, no))
            return false;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ParseColour(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    // Exactly six digits must remain: "#FF8000" gives 0xFF8000, the short form "#F80" is refused.
    if (text.size() != 6)
        return std::nullopt;
    std::uint32_t value = 0;
    // For an unsigned type from_chars takes no minus sign, so only hex digits pass.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One manifest key: how it is stored, or the message when its value does not fit.
using Setter = std::function<std::string(StandinConfig&, std::string_view)>;

Setter Text(std::string StandinConfig::*field, bool required = false)
{
    // Captured by value, because the setter lives on in the rule table after this function has
    // returned.
    return [field, required](StandinConfig& config, std::string_view value) -> std::string {
        if (required && value.empty())
            return "must not be empty";
        if (value.size() > kMaxTitleBytes)
            return "is longer than " + std::to_string(kMaxTitleBytes) + " bytes";
        config.*field = std::string(value);
        return {};
    };
}

// The range is checked on the long before the cast, so low and high must themselves fit Field or
// the cast could change the value.
template <class Field>
Setter Number(Field StandinConfig::*field, long low, long high)
{
    return [field, low, high](StandinConfig& config, std::string_view value) -> std::string {
        const std::optional<long> number = ParseNumber(value);
        if (!number || *number < low || *number > high)
            return "expects a number from " + std::to_string(low) + " to " + std::to_string(high);
        config.*field = static_cast<Field>(*number);
        return {};
    };
}

Setter Flag(bool StandinConfig::*field)
{
    return [field](StandinConfig& config, std::string_view value) -> std::string {
        const std::optional<bool> flag = ParseFlag(value);
        if (!flag)
            return "expects 1 or 0 (yes/no, on/off)";
        config.*field = *flag;
        return {};
    };
}

// Called directly for the early role pass, and also a row of the table so that "role" counts as a
// known key there.
std::string SetRole(StandinConfig& config, std::string_view value)
{
    const std::optional<StandinRole> role = ParseRole(value);
    if (!role)
        return "expects one of " + std::string(RoleNameList());
    config.role = *role;
    return {};
}

std::string SetColour(StandinConfig& config, std::string_view value)
{
    const std::optional<std::uint32_t> colour = ParseColour(value);
    if (!colour)
        return "expects a colour as RRGGBB";
    config.colour = *colour;
    return {};
}

// Write key with '_': FindRule turns '-' into '_' before an exact comparison, so a row with '-'
// could never match. The key is only a view, so its text must outlive the table.
struct KeyRule {
    std::string_view key;
    Setter set;
    // The role the key applies to; a key of another role draws a warning.
    std::optional<StandinRole> role;
};

const std::vector<KeyRule>& Rules()
{
    using R = StandinRole;
    // Built on the first call and then shared; FindRule returns pointers into it, so it must not
    // change afterwards.
    static const std::vector<KeyRule> rules = {
        {"name", Text(&StandinConfig::name), std::nullopt},
        {"title", Text(&StandinConfig::title, true), std::nullopt},
        {"class", Text(&StandinConfig::className), std::nullopt},
        {"role", SetRole, std::nullopt},
        {"mutex", Text(&StandinConfig::mutex), std::nullopt},
        {"x", Number(&StandinConfig::x, -kMaxCoordinate, kMaxCoordinate), std::nullopt},
        {"y", Number(&StandinConfig::y, -kMaxCoordinate, kMaxCoordinate), std::nullopt},
        {"width", Number(&StandinConfig::width, 1, kMaxCoordinate), std::nullopt},
        {"height", Number(&StandinConfig::height, 1, kMaxCoordinate), std::nullopt},
        {"visible", Flag(&StandinConfig::visible), std::nullopt},
        {"topmost", Flag(&StandinConfig::topmost), std::nullopt},
        {"colour", SetColour, std::nullopt},
        {"color", SetColour, std::nullopt},
        {"alt_title_arg", Text(&StandinConfig::altTitleArg), std::nullopt},
        {"alt_title", Text(&StandinConfig::altTitle), std::nullopt},
        {"lifetime_ms", Number(&StandinConfig::lifetimeMs, 0, kMaxDelayMs), std::nullopt},
        {"window_delay_ms", Number(&StandinConfig::windowDelayMs, 0, kMaxDelayMs), std::nullopt},
        {"media_code", Number(&StandinConfig::mediaCode, 1, 3), R::Media},
        {"ended_lparam", Number(&StandinConfig::endedLParam, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()), R::Media},
        {"announce_ms", Number(&StandinConfig::announceMs, 1, kMaxDelayMs), R::Media},
        {"mini_title", Text(&StandinConfig::miniTitle), R::Media},
        {"warning_ms", Number(&StandinConfig::warningMs, 1, kMaxDelayMs), R::Navigation},
        {"destroy_end_ms", Number(&StandinConfig::destroyEndMs, 1, kMaxDelayMs), R::Navigation},
        {"owner_title", Text(&StandinConfig::ownerTitle, true), R::Popup},
        {"navi_title", Text(&StandinConfig::naviTitle, true), R::Popup},
        {"movie_title", Text(&StandinConfig::movieTitle, true), R::Popup},
        {"picture", Text(&StandinConfig::picture), R::Popup},
        {"font", Text(&StandinConfig::fontPath), std::nullopt},
        {"font_face", Text(&StandinConfig::fontFace), std::nullopt},
    };
    return rules;
}

// Keys are written with '_' here; "media-code" is taken for "media_code" as well, since both are
// valid manifest keys and hand-written manifests use either.
const KeyRule* FindRule(std::string_view key)
{
    std::string normal(key);
    for (char& c : normal) {
        if (c == '-')
            c = '_';
    }
    for (const KeyRule& rule : Rules()) {
        if (rule.key == normal)
            return &rule;
    }
    return nullptr;
}

// The checks that need more than one key.
std::string CheckWhole(const StandinConfig& config, bool hasTitle)
{
    // An empty title is already refused by its setter, so only a missing one is left to catch.
    if (!hasTitle)
        return "the manifest names no title";
    // The setter accepts 1 to 3 only, which leaves 0 to mean that no code was given.
    if (config.role == StandinRole::Media && config.mediaCode == 0)
        return "a media stand-in needs media_code (1 audio, 2 DMB, 3 movie)";
    // The two tests differ only when exactly one of the pair is set; both empty or both filled
    // pass.
    if (config.altTitleArg.empty() != config.altTitle.empty())
        return "alt_title_arg and alt_title go together";
    return {};
}

}  // namespace

bool StandinConfigLoader::IsKernelKey(std::string_view key) { return key == "program"; }

StandinConfigResult StandinConfigLoader::FromManifest(const unit::ProgramManifest& manifest)
{
    StandinConfigResult result;
    // What the parser complained about becomes a warning and does not stop the load.
    for (const unit::ManifestProblem& problem : manifest.Problems()) {
        if (problem.line > 0)
            result.warnings.push_back("line " + std::to_string(problem.line) + ": " + problem.message);
        else
            result.warnings.push_back(problem.message);
    }
    StandinConfig config;
    // The role decides which keys apply, so it is read before the others.
    if (const std::optional<std::string> role = manifest.Get("role")) {
        if (std::string message = SetRole(config, *role); !message.empty()) {
            result.error = "role " + message;
            return result;
        }
    }
    for (const auto& [key, value] : manifest.Settings()) {
        const KeyRule* rule = FindRule(key);
        if (rule == nullptr) {
            // The "program" key has no rule here but is expected in a manifest, so it is passed
            // over silently.
            if (!IsKernelKey(key))
                result.warnings.push_back("unknown key '" + key + "' ignored");
            continue;
        }
        // Skipped before the setter runs, so a bad value of another role does no harm: "warning_ms
        // = 0" under role media only draws this warning.
        if (rule->role && *rule->role != config.role) {
            result.warnings.push_back("'" + key + "' applies to the " + std::string(RoleName(*rule->role)) +
                                      " role only; ignored");
            continue;
        }
        // The first bad value ends the load; "width = 0" gives "width expects a number from 1 to
        // 4096".
        if (std::string message = rule->set(config, value); !message.empty()) {
            result.error = key + " " + message;
            return result;
        }
    }
    if (std::string message = CheckWhole(config, manifest.Get("title").has_value()); !message.empty()) {
        result.error = message;
        return result;
    }
    // Done after CheckWhole, when the title is known to be given and can stand in for a missing
    // name.
    if (config.name.empty())
        config.name = config.title;
    // The only place that sets result.config, so its presence tells success, as FromFile relies
    // on.
    result.config = std::move(config);
    return result;
}

StandinConfigResult StandinConfigLoader::FromText(std::string_view text)
{
    return FromManifest(unit::ProgramManifest::Parse(text));
}

StandinConfigResult StandinConfigLoader::FromFile(const std::string& hostPath)
{
    unit::ProgramManifest manifest;
    const unit::ManifestLoad load = unit::ProgramManifest::Load(hostPath, manifest);
    if (load.status != unit::ManifestLoad::Status::Loaded) {
        StandinConfigResult result;
        // An error text from Load is preferred; the general one makes sure that a failure never
        // comes back without a message.
        result.error = load.error.empty() ? "cannot read the manifest " + hostPath : load.error;
        return result;
    }
    StandinConfigResult result = FromManifest(manifest);
    if (!result.config)
        result.error = hostPath + ": " + result.error;
    return result;
}

}  // namespace standin
