// The kernel's request decoder, any op and any payload: a frame is either refused with a reason
// or decoded into a request that encodes back to exactly the same bytes (no field is read
// loosely, nothing is left over).
//
// Input: [op, 2 bytes little-endian][payload...]
#include "FuzzCheck.h"

#include <protocol/Messages.h>
#include <protocol/RequestDecoder.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return -1;
    }
    const auto op = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    const std::span<const std::uint8_t> payload(data + 2, size - 2);
    const protocol::RequestDecoder::Result result = protocol::RequestDecoder::decode(op, payload);
    if (!result.ok()) {
        FUZZ_CHECK(!result.error.empty());
        return 0;
    }
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (!std::is_same_v<Request, std::monostate>) {
                FUZZ_CHECK(static_cast<std::uint16_t>(Request::kOp) == op);
                const std::vector<std::uint8_t> frame = protocol::encodeFrame(request);
                FUZZ_CHECK(frame.size() == protocol::FrameHeader::kSize + payload.size());
                FUZZ_CHECK(std::equal(payload.begin(), payload.end(), frame.begin() + protocol::FrameHeader::kSize));
            }
        },
        result.request);
    return 0;
}
