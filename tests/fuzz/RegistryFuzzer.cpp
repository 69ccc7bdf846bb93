// registry.reg, any text: the parser skips what it cannot use, reports each skipped line by a
// line number of the input, and what it kept survives a save and a load unchanged (the file the
// unit writes back reads in again without a problem and gives the same registry).
//
// Hostile shapes (a section hundreds of thousands of levels deep, a key with a hundred thousand
// sub-keys) are far larger than a fuzzer's inputs, so an input may describe one instead of
// holding it: an input that starts with the byte 0x01 is
//
//     0x01 M E PREFIX 0x00 UNIT 0x00 SUFFIX
//
// and stands for PREFIX, then UNIT repeated M × 10^(E mod 7) times, then SUFFIX (M and E are
// bytes: the counts a mutation gives spread evenly over the orders of magnitude, so most shapes
// stay quick to run). In UNIT, the byte 0x02 stands for the number of the repetition
// ("[HKEY_LOCAL_MACHINE\W\K" 0x02 "]\n" gives sibling keys, "\k" a deep path). The text is at
// most 512 KiB: some 170,000 levels or 15,000 sibling keys, shapes far past the registry's
// limits that still run in a few seconds when thirteen fuzzers share two busy cores (the full
// sizes, 300,000 levels and 100,000 keys, are the registry's own tests).
#include "FuzzCheck.h"

#include <devices/Registry.h>
#include <devices/RegistryFile.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxExpanded = 512u << 10;

std::string Expand(std::string_view shape)
{
    if (shape.size() < 3)
        return std::string();
    std::size_t count = static_cast<std::uint8_t>(shape[0]);
    for (int i = 0; i < static_cast<std::uint8_t>(shape[1]) % 7; ++i)
        count *= 10;
    shape.remove_prefix(2);
    const std::size_t first = std::min(shape.find('\0'), shape.size());
    const std::string_view prefix = shape.substr(0, first);
    shape.remove_prefix(std::min(first + 1, shape.size()));
    const std::size_t second = std::min(shape.find('\0'), shape.size());
    const std::string_view unit = shape.substr(0, second);
    const std::string_view suffix = shape.substr(std::min(second + 1, shape.size()));
    std::string text(prefix);
    for (std::size_t i = 0; i < count && text.size() < kMaxExpanded; ++i) {
        for (char c : unit)
            text += c == '\x02' ? std::to_string(i) : std::string(1, c);
    }
    text.append(suffix);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string expanded = !input.empty() && input.front() == '\x01' ? Expand(input.substr(1)) : std::string();
    const std::string_view text = !input.empty() && input.front() == '\x01' ? std::string_view(expanded) : input;
    unit::Registry registry;
    const auto problems = unit::RegistryFile::Parse(text, registry);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& problem : problems) {
        FUZZ_CHECK(problem.line >= 0 && problem.line <= lines);
        FUZZ_CHECK(!problem.message.empty());
    }

    const std::string saved = unit::RegistryFile::Serialize(registry);
    unit::Registry reloaded;
    const auto reloadProblems = unit::RegistryFile::Parse(saved, reloaded);
    if (!reloadProblems.empty()) {
        std::fprintf(stderr, "line %d: %s\n", reloadProblems.front().line, reloadProblems.front().message.c_str());
    }
    FUZZ_CHECK(reloadProblems.empty());
    FUZZ_CHECK(unit::RegistryFile::Serialize(reloaded) == saved);
    return 0;
}
