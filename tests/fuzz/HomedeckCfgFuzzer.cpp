// "\DataStorage\Homedeck.cfg", any length and any bytes, read the way Homedeck reads it: up to
// 16 bytes laid over the record it holds. The bytes the file has become the fields' bytes,
// the others keep their values, and the record written back is the file's bytes again.
#include "FuzzCheck.h"
#include "MemoryFile.h"

#include "core/ConfigRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(data, size);
    FUZZ_CHECK(file.Get() != nullptr);
    ConfigRecord::Image image{};
    const std::size_t count = std::fread(image.data(), 1, image.size(), file.Get());
    FUZZ_CHECK(count == std::min(size, ConfigRecord::kFileSize));

    ConfigRecord record;
    const ConfigRecord::Image before = record.ToImage();
    record.Overlay(image.data(), count);
    const ConfigRecord::Image after = record.ToImage();
    FUZZ_CHECK(std::memcmp(after.data(), data, count) == 0);
    FUZZ_CHECK(std::equal(after.begin() + static_cast<std::ptrdiff_t>(count), after.end(),
                          before.begin() + static_cast<std::ptrdiff_t>(count)));
    return 0;
}
