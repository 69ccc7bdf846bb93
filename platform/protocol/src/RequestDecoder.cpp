/*
 * Turns an op number and its payload into a typed request or an error text. The switch picks the
 * request type from UNIT_REQUESTS, and decodeAs fills it and moves it into the result.
 */
#include "protocol/RequestDecoder.h"

namespace protocol {

namespace {

template <class Request>
RequestDecoder::Result decodeAs(std::span<const std::uint8_t> payload)
{
    RequestDecoder::Result result;
    Request request;
    // Starts as an empty text so that the error below can be built even if no reason is set.
    const char* why = "";
    if (decodePayload(payload, request, &why))
        result.request = std::move(request);
    else
        result.error = std::string(opName(Request::kOp)) + ": " + why;
    return result;
}

}  // namespace

RequestDecoder::Result RequestDecoder::decode(std::uint16_t op, std::span<const std::uint8_t> payload)
{
    switch (static_cast<Op>(op)) {
#define UNIT_PROTO_CASE(name)                                                                         \
    case Op::name:                                                                                    \
        return decodeAs<name##Request>(payload);
        UNIT_REQUESTS(UNIT_PROTO_CASE)
#undef UNIT_PROTO_CASE
    default:
        break;
    }
    Result result;
    result.error = "unknown request " + std::to_string(op);
    return result;
}

}  // namespace protocol
