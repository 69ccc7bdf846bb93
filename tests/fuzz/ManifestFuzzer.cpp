// Program manifests, any text: parsing never fails, problems point at lines of the input and are
// capped, keys are kept in lower case, and a manifest can never name a host program outside the
// program folder.
#include "FuzzCheck.h"

#include <devices/ProgramManifest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const unit::ProgramManifest manifest = unit::ProgramManifest::Parse(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(manifest.Problems().size() <= unit::ProgramManifest::kMaxProblems + 1);
    for (const auto& problem : manifest.Problems()) {
        FUZZ_CHECK(problem.line >= 0 && problem.line <= lines);
        FUZZ_CHECK(!problem.message.empty());
    }
    for (const auto& [key, value] : manifest.Settings()) {
        FUZZ_CHECK(!key.empty());
        for (const char c : key) {
            FUZZ_CHECK(!std::isupper(static_cast<unsigned char>(c)));
        }
        FUZZ_CHECK(manifest.Value(key) == value);
    }

    const std::filesystem::path folder = "/unit/programs";
    const auto path = manifest.ProgramPath(folder);
    FUZZ_CHECK(path.has_value() == manifest.HasRunnableProgram());
    if (path) {
        FUZZ_CHECK(unit::ProgramManifest::IsPlainProgramName(manifest.Program()));
        FUZZ_CHECK(path->parent_path() == folder);
        FUZZ_CHECK(path->filename() != "." && path->filename() != "..");
    }
    return 0;
}
