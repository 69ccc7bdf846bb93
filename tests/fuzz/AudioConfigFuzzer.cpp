// The audio player's configuration file, any length and any bytes: the album number Homedeck
// uses is always a real album number (at least 1), the file counts as valid only when it holds
// the whole 64-byte record, and the bytes it holds replace the record's.
#include "FuzzCheck.h"
#include "MemoryFile.h"

#include "core/CAudioConfig.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(data, size);
    FUZZ_CHECK(file.Get() != nullptr);
    CAudioConfig config;
    const CAudioConfig builtIn;
    const int valid = config.ReadFrom(file.Get());

    FUZZ_CHECK(valid == 0 || valid == 1);
    FUZZ_CHECK(valid == 0 || size >= CAudioConfig::kRecordSize);
    FUZZ_CHECK(config.AlbumNumber() >= 1);
    const std::size_t count = std::min(size, CAudioConfig::kRecordSize);
    const auto& bytes = config.Bytes();
    // The album number (bytes 12..15) is the one field the reader may change.
    for (std::size_t i = 0; i < CAudioConfig::kRecordSize; ++i) {
        if (i >= 12 && i < 16) {
            continue;
        }
        FUZZ_CHECK(bytes[i] == (i < count ? data[i] : builtIn.Bytes()[i]));
    }
    return 0;
}
