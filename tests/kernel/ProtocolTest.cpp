// The protocol codec and the validating decoder.
#include <protocol/PayloadBounds.h>
#include <protocol/PointerMessages.h>
#include <protocol/RequestDecoder.h>

#include <gtest/gtest.h>

using namespace protocol;

namespace {

// Copies what follows the first FrameHeader::kSize bytes, because RequestDecoder::decode and
// decodePayload take a payload without its header. The frame must be at least that long: with a
// shorter one the start iterator would lie past the end, which is undefined behaviour.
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
    // Negative and wider than 32 bits, so a lost sign or a dropped upper half would show in the
    // comparison below.
    r.lParam = -1234567890123456789;
    r.mode = 1;
    r.timeout = 0xFFFFFFFF;
    r.marshalled = true;
    r.dwData = 77;
    // The 0 in front shows that a zero byte does not end the data, and 255 that the top bit of a
    // byte survives.
    r.data = {0, 1, 2, 255};
    auto frame = encodeFrame(r);
    auto header = FrameHeader::read(std::span<const std::uint8_t>(frame.data(), FrameHeader::kSize));
    // An assertion rather than an expectation, since the lines below dereference the header.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->op, static_cast<std::uint16_t>(Op::SendMessage));
    // The length field counts the payload alone; the header's own size is not part of it.
    EXPECT_EQ(header->length, frame.size() - FrameHeader::kSize);

    // The request type is picked from the op number read back out of the header, as a receiver
    // would do it, not from the type that was encoded.
    auto decoded = RequestDecoder::decode(header->op, payloadOf(frame));
    // Stops the test here on a refusal, because std::get throws if the variant holds another
    // alternative.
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
    // Unlike RequestDecoder::decode, decodePayload gets no op number: the type of its second
    // argument decides how the bytes are read.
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

// One payload the decoder has to refuse. The bytes go to it directly, without a frame header, and
// `what` names the case when a check fails.
struct BadPayload {
    const char* what;
    Op op;
    std::vector<std::uint8_t> bytes;
};

// Lowest byte first, the order in which these payloads carry a u32: u32(256) gives 0, 1, 0, 0.
std::vector<std::uint8_t> u32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

// Joins the parts in order. For example, cat({u32(5), {0}}) gives the five bytes 5, 0, 0, 0, 0: a
// complete u32 and one byte too many.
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
    // Fills an eight-byte field that comes before the value under test, so that in the
    // EventControl case, for instance, u32(3) lands where the enum is read.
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
        // A refusal has to come with a reason, not just a failed result.
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // decode takes a plain 16-bit number, so it can be handed values that are no request; these
    // must come back as a failed result too.
    EXPECT_FALSE(RequestDecoder::decode(0, {}).ok());
    EXPECT_FALSE(RequestDecoder::decode(static_cast<std::uint16_t>(Op::Count), {}).ok());
    // The kernel's notices are no requests.
    EXPECT_FALSE(RequestDecoder::decode(kWaitingNoticeOp, {}).ok());
    // The payload has the notice's own length, so a wrong size cannot be the cause of the refusal.
    const std::vector<std::uint8_t> spinTime(kSpinNoticeLength);
    EXPECT_FALSE(RequestDecoder::decode(kSpinNoticeOp, spinTime).ok());
}

// Pins both sides of the boundary: a name of kMaxName characters is accepted and one of kMaxName +
// 1 is refused, so turning the limit from inclusive to exclusive, or moving it by one, fails here.
TEST(RequestDecoder, AcceptsLimitsExactly)
{
    RegisterMessageRequest r;
    r.name.assign(kMaxName, 'x');
    auto frame = encodeFrame(r);
    EXPECT_TRUE(RequestDecoder::decode(static_cast<std::uint16_t>(Op::RegisterMessage), payloadOf(frame)).ok());
    r.name.push_back('x');
    // The frame holds the bytes of the shorter name until the request is encoded again.
    frame = encodeFrame(r);
    EXPECT_FALSE(RequestDecoder::decode(static_cast<std::uint16_t>(Op::RegisterMessage), payloadOf(frame)).ok());
}

// The bound of each request is the size of its largest valid encoding: the kernel refuses a
// longer frame before Hello from its header alone, so a bound one byte short would cut off a
// program whose token is as long as allowed.
TEST(PayloadBounds, AreTheSizeOfTheLargestValidRequest)
{
    HelloRequest hello;
    hello.token.assign(kMaxToken, 't');
    hello.threadSerial = ~0ull;
    CreateMutexRequest mutex;
    mutex.name.assign(kMaxName, 'm');
    WaitRequest wait;
    wait.handles.assign(kMaxWaitHandles, 1);
    const struct {
        Op op;
        std::vector<std::uint8_t> frame;
        std::uint64_t bound;
    } cases[] = {
        {Op::Hello, encodeFrame(hello), kMaxHelloPayload},
        {Op::CreateMutex, encodeFrame(mutex), kMaxCreateMutexPayload},
        {Op::Wait, encodeFrame(wait), kMaxWaitPayload},
        {Op::ProcessList, encodeFrame(ProcessListRequest{}), kMaxProcessListPayload},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> payload = payloadOf(c.frame);
        // Equality catches a bound that is too large as well as one that is too small. The decode
        // below shows that the measured payload is itself valid; otherwise the bound could rest on
        // a request the decoder refuses.
        EXPECT_EQ(payload.size(), c.bound) << opName(c.op);
        EXPECT_TRUE(RequestDecoder::decode(static_cast<std::uint16_t>(c.op), payload).ok()) << opName(c.op);
    }
}

TEST(FrameHeader, RefusesOversizedFramesAndReservedBits)
{
    std::uint8_t bytes[FrameHeader::kSize];
    FrameHeader h;
    // The largest length still passes; one more, further down, does not.
    h.length = kMaxFramePayload;
    h.op = 3;
    h.writeTo(bytes);
    EXPECT_TRUE(FrameHeader::read(bytes));
    h.length = kMaxFramePayload + 1;
    h.writeTo(bytes);
    EXPECT_FALSE(FrameHeader::read(bytes));
    // Brings the length back within the limit, so the refusal that follows can come only from the
    // reserved field.
    h.length = 0;
    h.reserved = 1;
    h.writeTo(bytes);
    EXPECT_FALSE(FrameHeader::read(bytes));
}

// The table of standard pointer messages is looked up by binary search: a number out of order
// would make its neighbours vanish, so messages from every part of it are asked for.
TEST(PointerMessages, EachMessageHasItsUseAndItsNullRule)
{
    struct Case {
        std::uint32_t message;
        // Part of the lookup because it can change the answer: 0x0219 carries no pointer with
        // 0x0007 but does with 0x8000.
        std::uint64_t wParam;
        PointerUse use;
        bool nullPasses;  // pointersAreNull with every pointer argument 0
    };
    const Case cases[] = {
        {0x0000, 0, PointerUse::None, true},       // WM_NULL
        {0x0001, 0, PointerUse::Pointer, false},   // WM_CREATE: a CREATESTRUCT is required
        {0x000C, 0, PointerUse::TextIn, true},     // WM_SETTEXT: NULL is an empty text
        {0x000D, 64, PointerUse::TextOut, true},   // WM_GETTEXT
        {0x000E, 0, PointerUse::None, true},       // WM_GETTEXTLENGTH
        {0x001A, 0, PointerUse::TextIn, true},     // WM_SETTINGCHANGE
        {0x0046, 0, PointerUse::Pointer, false},   // WM_WINDOWPOSCHANGING
        {0x004A, 0, PointerUse::CopyData, true},   // WM_COPYDATA
        {0x004E, 0, PointerUse::Pointer, false},   // WM_NOTIFY
        {0x0081, 0, PointerUse::Pointer, false},   // WM_NCCREATE
        {0x00B0, 0, PointerUse::Pointer, true},    // EM_GETSEL: both may be NULL
        {0x0113, 0, PointerUse::None, true},       // WM_TIMER
        {0x0180, 0, PointerUse::Pointer, false},   // LB_ADDSTRING
        {0x01A2, 0, PointerUse::Pointer, false},   // LB_FINDSTRINGEXACT
        {0x0219, 0x0007, PointerUse::None, true},  // WM_DEVICECHANGE without data
        {0x0219, 0x8000, PointerUse::Pointer, true},
        {0x030C, 0, PointerUse::Pointer, false},   // WM_ASKCBFORMATNAME, the last one
        {0x0400, 0, PointerUse::None, true},       // WM_USER: the programs' own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointerUse(c.message, c.wParam), c.use) << std::hex << c.message;
        // Must agree with pointerUse on each row: true exactly where the use is not None.
        EXPECT_EQ(carriesPointer(c.message, c.wParam), c.use != PointerUse::None) << std::hex << c.message;
        // The result tells whether null is acceptable, not merely whether the arguments are 0:
        // with lParam 0, message 0x000C gives true but 0x0001 gives false, as its structure is
        // required.
        EXPECT_EQ(pointersAreNull(c.message, c.wParam, 0), c.nullPasses) << std::hex << c.message;
        // With a non-null lParam the answer must be false even where null is allowed. Rows without
        // a pointer are left out, as their lParam is not an address.
        if (c.use != PointerUse::None) {
            EXPECT_FALSE(pointersAreNull(c.message, c.wParam, 0x41414141)) << std::hex << c.message;
        }
    }
    // EM_GETSEL points with wParam as well.
    EXPECT_FALSE(pointersAreNull(0x00B0, 5, 0));
}
