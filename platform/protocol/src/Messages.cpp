/*
 * Turns requests, replies and deliveries into bytes and back. The message and field lists are
 * expanded with a put macro for encoding and a get macro for decoding, so both directions run
 * through the fields in the same order. Replies and deliveries carry an error number ahead of
 * their fields. FrameHeader packs length, op and reserved into eight bytes, and
 * encodeDeliveryFrame puts such a header in front of an encoded delivery.
 */
#include "protocol/Messages.h"

namespace protocol {

// Each listed request becomes one case, so a name added to UNIT_REQUESTS is covered without a
// change here; other values give "?".
const char* opName(Op op)
{
    switch (op) {
#define UNIT_PROTO_NAME(name)                                                                         \
    case Op::name:                                                                                    \
        return #name;
        UNIT_REQUESTS(UNIT_PROTO_NAME)
#undef UNIT_PROTO_NAME
    default:
        return "?";
    }
}

// The limit matters only when reading, so the writer drops it.
#define UNIT_PROTO_PUT(kind, name, limit) w.put##kind(v.name);
// Leaves the enclosing decode at the first bad field. Fields read before it keep their new values,
// so v may be half filled on false.
#define UNIT_PROTO_GET(kind, name, limit)                                                             \
    if (!r.get##kind(v.name, limit))                                                                  \
        return false;
// The [[maybe_unused]] marks are for requests with an empty field list, where neither parameter is
// touched.
#define UNIT_PROTO_CODEC(name)                                                                        \
    void encode([[maybe_unused]] WireWriter& w, [[maybe_unused]] const name##Request& v)              \
    {                                                                                                 \
        name##_REQUEST(UNIT_PROTO_PUT)                                                                \
    }                                                                                                 \
    void encode(WireWriter& w, const name##Reply& v)                                                  \
    {                                                                                                 \
        w.putU32(v.error);                                                                            \
        name##_REPLY(UNIT_PROTO_PUT)                                                                  \
    }                                                                                                 \
    bool decode([[maybe_unused]] WireReader& r, [[maybe_unused]] name##Request& v)                    \
    {                                                                                                 \
        name##_REQUEST(UNIT_PROTO_GET) return true;                                                   \
    }                                                                                                 \
    bool decode(WireReader& r, name##Reply& v)                                                        \
    {                                                                                                 \
        if (!r.getU32(v.error))                                                                       \
            return false;                                                                             \
        name##_REPLY(UNIT_PROTO_GET) return true;                                                     \
    }
UNIT_REQUESTS(UNIT_PROTO_CODEC)
#undef UNIT_PROTO_CODEC

void encode(WireWriter& w, const Delivery& v)
{
    w.putU32(v.error);
    UNIT_DELIVERY_FIELDS(UNIT_PROTO_PUT)
}

bool decode(WireReader& r, Delivery& v)
{
    if (!r.getU32(v.error))
        return false;
    UNIT_DELIVERY_FIELDS(UNIT_PROTO_GET)
    return true;
}

std::vector<std::uint8_t> encodeDeliveryFrame(Op op, const Delivery& d)
{
    // Room for the header is laid down first so the payload lands behind it; the length is known
    // only once encode has run.
    std::vector<std::uint8_t> out(FrameHeader::kSize);
    WireWriter w(out);
    encode(w, d);
    FrameHeader h;
    h.length = static_cast<std::uint32_t>(out.size() - FrameHeader::kSize);
    h.op = static_cast<std::uint16_t>(op);
    // out.data() is taken after encoding, since the appends may have moved the buffer.
    h.writeTo(out.data());
    return out;
}
#undef UNIT_PROTO_GET
#undef UNIT_PROTO_PUT

void FrameHeader::writeTo(std::uint8_t* out) const
{
    // Lowest byte first, whatever the machine's own order: a length of 300 (0x12C) becomes 2C 01
    // 00 00.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(length >> (8 * i));
    out[4] = static_cast<std::uint8_t>(op);
    out[5] = static_cast<std::uint8_t>(op >> 8);
    out[6] = static_cast<std::uint8_t>(reserved);
    out[7] = static_cast<std::uint8_t>(reserved >> 8);
}

std::optional<FrameHeader> FrameHeader::read(std::span<const std::uint8_t> b)
{
    if (b.size() != kSize)
        return std::nullopt;
    FrameHeader h;
    h.length = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    h.op = static_cast<std::uint16_t>(b[4] | (b[5] << 8));
    h.reserved = static_cast<std::uint16_t>(b[6] | (b[7] << 8));
    // An oversized length is refused here, before a caller can size a buffer by it.
    if (h.length > kMaxFramePayload || h.reserved != 0)
        return std::nullopt;
    return h;
}

}  // namespace protocol
