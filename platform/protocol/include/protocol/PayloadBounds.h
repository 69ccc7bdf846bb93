// The largest payload each request can have, from its field list: the kernel refuses a frame
// header announcing more before it has read a byte of the payload (a connection that has not
// said Hello yet may only send a Hello, which is small).
#pragma once

#include "protocol/Limits.h"
#include "protocol/ProtocolList.h"

#include <cstdint>

namespace protocol {

// The most bytes a field of each kind takes on the wire, given its limit (see ProtocolList.h).
namespace payloadBound {
constexpr std::uint64_t U8(std::uint64_t) { return 1; }
constexpr std::uint64_t U16(std::uint64_t) { return 2; }
constexpr std::uint64_t U32(std::uint64_t) { return 4; }
constexpr std::uint64_t I32(std::uint64_t) { return 4; }
constexpr std::uint64_t U64(std::uint64_t) { return 8; }
constexpr std::uint64_t I64(std::uint64_t) { return 8; }
constexpr std::uint64_t Bool(std::uint64_t) { return 1; }
constexpr std::uint64_t Enum(std::uint64_t) { return 4; }
constexpr std::uint64_t Str(std::uint64_t maxBytes) { return 4 + maxBytes; }
constexpr std::uint64_t Bytes(std::uint64_t maxBytes) { return 4 + maxBytes; }
constexpr std::uint64_t U64List(std::uint64_t maxCount) { return 4 + 8 * maxCount; }
constexpr std::uint64_t StrList(std::uint64_t maxCount) { return 4 + maxCount * Str(kMaxName); }
}  // namespace payloadBound

// kMaxHelloPayload, kMaxSleepPayload, ...: the request's largest valid payload in bytes.
#define UNIT_PROTO_FIELD_BOUND(kind, name, limit) +payloadBound::kind(limit)
#define UNIT_PROTO_MAX_PAYLOAD(name)                                                                  \
    inline constexpr std::uint64_t kMax##name##Payload = 0 name##_REQUEST(UNIT_PROTO_FIELD_BOUND);
UNIT_REQUESTS(UNIT_PROTO_MAX_PAYLOAD)
#undef UNIT_PROTO_MAX_PAYLOAD
#undef UNIT_PROTO_FIELD_BOUND

}  // namespace protocol
