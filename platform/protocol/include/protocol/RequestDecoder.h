// The one place where the kernel turns a received frame into a request: the op must be known
// and every field must be within its bounds (string lengths, counts, enum ranges), with nothing
// left over. Anything else is a malformed request, and the kernel cuts the connection off.
#pragma once

#include "protocol/Messages.h"

#include <span>
#include <string>
#include <variant>

namespace protocol {

#define UNIT_PROTO_ALT(name) , name##Request
using AnyRequest = std::variant<std::monostate UNIT_REQUESTS(UNIT_PROTO_ALT)>;
#undef UNIT_PROTO_ALT

class RequestDecoder {
public:
    struct Result {
        AnyRequest request;  // std::monostate when invalid
        std::string error;   // why the frame was refused
        bool ok() const { return request.index() != 0; }
    };

    static Result decode(std::uint16_t op, std::span<const std::uint8_t> payload);
};

}  // namespace protocol
