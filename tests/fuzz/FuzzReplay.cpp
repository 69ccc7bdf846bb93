// The normal build's side of a fuzz target: every input of its corpus (the seeds and the inputs
// that once found a fault, "regression_*") goes through the target's checks again, so a fixed
// fault stays fixed without a fuzzing run.
#include "FuzzCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> CorpusFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzReplay, EveryCorpusInputPassesTheChecks)
{
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(nullptr, nullptr);
    }
    const std::vector<std::filesystem::path> files = CorpusFiles();
    ASSERT_FALSE(files.empty()) << FUZZ_CORPUS_DIR;
    for (const auto& file : files) {
        SetFuzzInputName(file.c_str());
        const std::vector<std::uint8_t> bytes = Bytes(file);
        // libFuzzer hands a target a valid pointer even for an empty input.
        const std::uint8_t none = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    SetFuzzInputName(nullptr);
}

}  // namespace
