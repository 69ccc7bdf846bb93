// Car-side WM_COPYDATA records, any dwData and any payload length, through Wardkeep's car
// message handler over the recording kernel stand-in.
//
// Input: [world byte][volume level][user brightness][dwData, 8 bytes little-endian][payload...]
//   world bit 0: the navigation, DMB, audio and movie programs run; bit 1: FM transmitter on.
// The payload is handed over as the runtime does: in a buffer of exactly cbData bytes (so a
// read past it is caught), lpData null when it is empty.
#include "FuzzCheck.h"
#include "WardkeepWorld.h"

#include "support/FakeUnit.h"
#include "support/RecordBytes.h"
#include "wardkeep/device/CSendToCar.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/SharedInfoCheck.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kHeader = 11;

std::uint64_t ReadU64(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Every level Wardkeep asks itself to set stays a level the record can hold.
void CheckRequestedLevels()
{
    const std::string prefix = "post HX_Wardkeep SET_Wardkeep_INFO ";
    for (const std::string& line : FakeUnit::Get().trace) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        const long long value = std::atoll(line.c_str() + line.rfind(' ') + 1);
        FUZZ_CHECK(value >= 0 && value <= MAX_VOLUME_LEVEL);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader) {
        return -1;
    }
    const std::uint8_t world = data[0];
    HWND frame = WardkeepWorld::Reset((world & 1) != 0);
    g_CSharedInfo = DefaultRecord();
    g_CSharedInfo.bFMTPowerEnable = (world & 2) != 0 ? 1 : 0;
    g_CSharedInfo.usVolumeLevel = static_cast<std::uint16_t>(data[1] % (MAX_VOLUME_LEVEL + 1));
    g_CSharedInfo.usUserBrightness = static_cast<std::uint16_t>(data[2] % (MAX_BRIGHTNESS_LEVEL + 1));

    const std::size_t length = size - kHeader;
    std::unique_ptr<std::uint8_t[]> payload;
    if (length != 0) {
        payload = std::make_unique<std::uint8_t[]>(length);
        std::memcpy(payload.get(), data + kHeader, length);
    }
    COPYDATASTRUCT record{};
    record.dwData = static_cast<ULONG_PTR>(ReadU64(data + 3));
    record.cbData = static_cast<DWORD>(length);
    record.lpData = payload.get();

    FUZZ_CHECK(CSendToCar::MsgProcessing(frame, &record) == 1);
    FUZZ_CHECK(CheckSharedInfo(g_CSharedInfo));
    CheckRequestedLevels();
    return 0;
}
