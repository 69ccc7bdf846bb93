// registry.reg, any text: the parser skips what it cannot use, reports each skipped line by a
// line number of the input, and what it kept survives a save and a load unchanged (the file the
// unit writes back reads in again without a problem and gives the same registry).
#include "FuzzCheck.h"

#include <devices/Registry.h>
#include <devices/RegistryFile.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
