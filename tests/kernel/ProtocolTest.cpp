// The protocol codec and the validating decoder.
#include <protocol/RequestDecoder.h>

#include <gtest/gtest.h>

using namespace protocol;

namespace {

std::vector<std::uint8_t> payloadOf(const std::vector<std::uint8_t>& frame)
{
    return std::vector<std::uint8_t>(frame.begin() + FrameHeader::kSize, frame.end());
}

}  // namespace

TEST(ProtocolCodec, RequestsSurviveTheRoundTripField_by_field)
{
    SendMessageRequest r;
    r.hwnd = 0x1234;
    r.message = 0xC001;
    r.wParam = ~0ull;                // pointer-sized values travel unchanged
    r.lParam = -1234567890123456789;
    r.mode = 1;
    r.timeout = 0xFFFFFFFF;
    r.marshalled = true;
    r.dwData = 77;
    r.data = {0, 1, 2, 255};
    auto frame = encodeFrame(r);
    auto header = FrameHeader::read(std::span<const std::uint8_t>(frame.data(), FrameHeader::kSize));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->op, static_cast<std::uint16_t>(Op::SendMessage));
    EXPECT_EQ(header->length, frame.size() - FrameHeader::kSize);

    auto decoded = RequestDecoder::decode(header->op, payloadOf(frame));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const auto& d = std::get<SendMessageRequest>(decoded.request);
    EXPECT_EQ(d.hwnd, r.hwnd);
    EXPECT_EQ(d.message, r.message);
    EXPECT_EQ(d.wParam, r.wParam);
    EXPECT_EQ(d.lParam, r.lParam);
    EXPECT_EQ(d.mode, r.mode);
    EXPECT_EQ(d.timeout, r.timeout);
    EXPECT_TRUE(d.marshalled);
    EXPECT_EQ(d.dwData, r.dwData);
    EXPECT_EQ(d.data, r.data);
}

TEST(ProtocolCodec, RepliesCarryTheErrorAndListsOfStrings)
{
    ProcessListReply r;
    r.error = 183;
    r.processIds = {1, 5};
    r.threadCounts = {1, 2};
    r.parentIds = {0, 1};
    r.exeNames = {"Homedeck.exe", "Wardkeep.exe"};
    ProcessListReply back;
    ASSERT_TRUE(decodePayload(payloadOf(encodeFrame(r)), back));
    EXPECT_EQ(back.error, 183u);
    EXPECT_EQ(back.exeNames, r.exeNames);
    EXPECT_EQ(back.processIds, r.processIds);

    Delivery d;
    d.kind = static_cast<std::uint32_t>(DeliveryKind::Sent);
    d.id = 9;
    d.data = {1, 2, 3};
    // A delivery is the same bytes as any reply made of the delivery fields.
    PumpReply pump;
    ASSERT_TRUE(decodePayload(payloadOf(encodeDeliveryFrame(Op::Pump, d)), pump));
    EXPECT_EQ(pump.id, 9u);
    EXPECT_EQ(pump.data, d.data);
}

namespace {

struct BadPayload {
    const char* what;
    Op op;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> u32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(RequestDecoder, RefusesEveryMalformedRequest)
{
    const std::vector<std::uint8_t> eightZeros(8, 0);
    const BadPayload cases[] = {
        {"empty Sleep", Op::Sleep, {}},
        {"truncated u32", Op::Sleep, {1, 2, 3}},
        {"trailing bytes", Op::Sleep, cat({u32(5), {0}})},
        {"string longer than its limit", Op::DebugOutput, cat({u32(kMaxDebugText + 1)})},
        {"string length beyond the payload", Op::RegisterMessage, cat({u32(10), {'a', 'b'}})},
        {"NUL inside a string", Op::RegisterMessage, cat({u32(3), {'a', 0, 'b'}})},
        {"flag that is not 0 or 1", Op::CreateEvent, cat({{2}, u32(0), {0}, {0}})},
        {"enum out of range", Op::EventControl, cat({eightZeros, u32(3)})},
        {"too many wait handles", Op::Wait, cat({u32(kMaxWaitHandles + 1)})},
        {"priority above 255", Op::SetPriority, cat({eightZeros, u32(256)})},
        {"copy data above 1 MiB", Op::SendMessage,
         cat({eightZeros, u32(0x4A), eightZeros, eightZeros, u32(0), u32(0), {1}, eightZeros, u32(kMaxCopyData + 1)})},
    };
    for (const BadPayload& c : cases) {
        auto r = RequestDecoder::decode(static_cast<std::uint16_t>(c.op), c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    EXPECT_FALSE(RequestDecoder::decode(0, {}).ok());
    EXPECT_FALSE(RequestDecoder::decode(static_cast<std::uint16_t>(Op::Count), {}).ok());
    // The kernel's notices are no requests.
    EXPECT_FALSE(RequestDecoder::decode(kWaitingNoticeOp, {}).ok());
    const std::vector<std::uint8_t> spinTime(kSpinNoticeLength);
    EXPECT_FALSE(RequestDecoder::decode(kSpinNoticeOp, spinTime).ok());
}

TEST(RequestDecoder, AcceptsLimitsExactly)
{
    RegisterMessageRequest r;
    r.name.assign(kMaxName, 'x');
    auto frame = encodeFrame(r);
    EXPECT_TRUE(RequestDecoder::decode(static_cast<std::uint16_t>(Op::RegisterMessage), payloadOf(frame)).ok());
    r.name.push_back('x');
    frame = encodeFrame(r);
    EXPECT_FALSE(RequestDecoder::decode(static_cast<std::uint16_t>(Op::RegisterMessage), payloadOf(frame)).ok());
}

TEST(FrameHeader, RefusesOversizedFramesAndReservedBits)
{
    std::uint8_t bytes[FrameHeader::kSize];
    FrameHeader h;
    h.length = kMaxFramePayload;
    h.op = 3;
    h.writeTo(bytes);
    EXPECT_TRUE(FrameHeader::read(bytes));
    h.length = kMaxFramePayload + 1;
    h.writeTo(bytes);
    EXPECT_FALSE(FrameHeader::read(bytes));
    h.length = 0;
    h.reserved = 1;
    h.writeTo(bytes);
    EXPECT_FALSE(FrameHeader::read(bytes));
}
