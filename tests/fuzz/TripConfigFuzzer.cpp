// The trip program's "trip.cfg", any bytes: its first line is bounded and without its line end,
// and a name taken from it can never leave the trip folder.
#include "FuzzCheck.h"
#include "MemoryFile.h"

#include "core/CTripConfigLine.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(data, size);
    FUZZ_CHECK(file.Get() != nullptr);
    const std::string line = CTripConfigLine::ReadFirstLine(file.Get());
    FUZZ_CHECK(line.size() <= CTripConfigLine::kMaxLine);
    FUZZ_CHECK(line.empty() || (line.back() != '\n' && line.back() != '\r'));

    const auto name = CTripConfigLine::PlainFileName(line);
    if (name) {
        // One component that is neither the folder nor its parent.
        FUZZ_CHECK(name->find_first_of("\\/:") == std::string::npos);
        FUZZ_CHECK(name->find_first_not_of(". ") != std::string::npos);
    }
    return 0;
}
