// The client side of the unit kernel connection, for the runtime's own areas (core, gdi,
// files): every thread that calls the runtime has its own connection; a call sends one request
// and waits for its reply, which is also the moment the thread gets the turn back.
#pragma once

#include <protocol/Messages.h>

#include <cstdint>

namespace ceruntime {

// False when this thread has no connection to a unit (the program was not started by a unit
// kernel, or the thread was not created with CreateThread). Calls then fail with
// ERROR_NOT_READY.
bool connected();

// Sends the request and waits for its reply. A broken connection ends the process: without
// its kernel a unit program cannot go on.
bool callFrame(const std::vector<std::uint8_t>& request, protocol::Op op, std::vector<std::uint8_t>& payload);

template <class Request>
bool call(const Request& request, typename protocol::ReplyOf<Request>::type& reply)
{
    std::vector<std::uint8_t> payload;
    if (!callFrame(protocol::encodeFrame(request), Request::kOp, payload))
        return false;
    return protocol::decodePayload(payload, reply);
}

// For requests answered with a delivery (sends, window operations, the message pump).
template <class Request>
bool callDelivery(const Request& request, protocol::Delivery& reply)
{
    std::vector<std::uint8_t> payload;
    if (!callFrame(protocol::encodeFrame(request), Request::kOp, payload))
        return false;
    return protocol::decodePayload(payload, reply);
}

// Sends a request that gets no reply (ExitProcess, ExitThread).
void sendOnly(const std::vector<std::uint8_t>& request);

}  // namespace ceruntime
