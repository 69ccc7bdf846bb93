// The request and reply structs of the protocol, generated from ProtocolList.h, with their
// encoders and decoders.
#pragma once

#include "protocol/FrameHeader.h"
#include "protocol/ProtocolList.h"
#include "protocol/WireReader.h"
#include "protocol/WireWriter.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace protocol {

// C++ type of each field kind.
namespace field {
using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;
using I32 = std::int32_t;
using U64 = std::uint64_t;
using I64 = std::int64_t;
using Bool = bool;
using Enum = std::uint32_t;
using Str = std::string;
using Bytes = std::vector<std::uint8_t>;
using U64List = std::vector<std::uint64_t>;
using StrList = std::vector<std::string>;
}  // namespace field

#define UNIT_PROTO_OP(name) name,
enum class Op : std::uint16_t { Invalid = 0, UNIT_REQUESTS(UNIT_PROTO_OP) Count };
#undef UNIT_PROTO_OP

inline constexpr std::size_t kOpCount = static_cast<std::size_t>(Op::Count);

// "Hello", "SendMessage", ... ("?" for an unknown op).
const char* opName(Op op);

// Delivery kinds (the `kind` field of UNIT_DELIVERY_FIELDS).
enum class DeliveryKind : std::uint32_t { Done = 0, Sent = 1, Message = 2, Empty = 3 };
// Delivery flags.
inline constexpr std::uint32_t kDeliveryNotify = 1;     // a sent message that expects no answer
inline constexpr std::uint32_t kDeliveryFromOther = 2;  // sent by another thread (InSendMessage)
inline constexpr std::uint32_t kDeliverySystem = 4;     // sent by the window manager itself

// Pump modes.
enum class PumpMode : std::uint32_t { Get = 0, Peek = 1, Wait = 2, Continue = 3 };

#define UNIT_PROTO_FIELD(kind, name, limit) field::kind name{};
#define UNIT_PROTO_STRUCTS(name)                                                                      \
    struct name##Request {                                                                            \
        static constexpr Op kOp = Op::name;                                                            \
        name##_REQUEST(UNIT_PROTO_FIELD)                                                              \
    };                                                                                                \
    struct name##Reply {                                                                              \
        static constexpr Op kOp = Op::name;                                                            \
        std::uint32_t error = 0;                                                                      \
        name##_REPLY(UNIT_PROTO_FIELD)                                                                \
    };                                                                                                \
    void encode(WireWriter& w, const name##Request& v);                                               \
    void encode(WireWriter& w, const name##Reply& v);                                                 \
    bool decode(WireReader& r, name##Request& v);                                                     \
    bool decode(WireReader& r, name##Reply& v);
UNIT_REQUESTS(UNIT_PROTO_STRUCTS)
#undef UNIT_PROTO_STRUCTS

// The common form of every reply made of UNIT_DELIVERY_FIELDS, whatever request it answers.
struct Delivery {
    std::uint32_t error = 0;
    UNIT_DELIVERY_FIELDS(UNIT_PROTO_FIELD)
};
void encode(WireWriter& w, const Delivery& v);
bool decode(WireReader& r, Delivery& v);
// A Delivery as the reply to a request with the given op.
std::vector<std::uint8_t> encodeDeliveryFrame(Op op, const Delivery& d);

// The reply type of each request type.
template <class Request>
struct ReplyOf;
#define UNIT_PROTO_REPLY_OF(name)                                                                     \
    template <>                                                                                       \
    struct ReplyOf<name##Request> {                                                                   \
        using type = name##Reply;                                                                     \
    };
UNIT_REQUESTS(UNIT_PROTO_REPLY_OF)
#undef UNIT_PROTO_REPLY_OF

#undef UNIT_PROTO_FIELD

// A whole frame (header + payload) for a request or a reply.
template <class Message>
std::vector<std::uint8_t> encodeFrame(const Message& m)
{
    std::vector<std::uint8_t> out(FrameHeader::kSize);
    WireWriter w(out);
    encode(w, m);
    FrameHeader h;
    h.length = static_cast<std::uint32_t>(out.size() - FrameHeader::kSize);
    h.op = static_cast<std::uint16_t>(Message::kOp);
    h.writeTo(out.data());
    return out;
}

// Decodes a payload into m; false unless every field is valid and nothing is left over.
template <class Message>
bool decodePayload(std::span<const std::uint8_t> payload, Message& m, const char** why = nullptr)
{
    WireReader r(payload);
    bool ok = decode(r, m);
    if (ok && !r.atEnd()) {
        ok = false;
        if (why)
            *why = "trailing bytes";
        return false;
    }
    if (!ok && why)
        *why = r.failure();
    return ok;
}

}  // namespace protocol
