// The 96-byte settings file, any length up to 200 bytes and any bytes, loaded as Wardkeep does
// at start-up (LoadSharedInfo) and reloaded from the backup (ReloadSharedInfo).
//
// Input: [mode byte][file bytes...]; mode bit 0: no main file at all; bit 1: the bytes are
// also the backup, reloaded after the start-up load.
// What must hold: the record in memory always passes the range check; a file of exactly 96
// bytes that passes it is taken as it is and never rewritten (nothing stored is lost); any
// other file, of another length included, is replaced by the defaults, written whole
// (alignment bytes, which the program never sets, as read from a whole file, else zero).
#include "FuzzCheck.h"
#include "WardkeepWorld.h"

#include "support/FakeUnit.h"
#include "support/RecordBytes.h"
#include "wardkeep/settings/CSharedInfo.h"
#include "wardkeep/settings/SharedInfoCheck.h"
#include "wardkeep/settings/SharedInfoStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMaxFile = 200;

// The record the load reads from these bytes: the start values overlaid by what the file holds.
CSharedInfo Overlaid(const std::uint8_t* bytes, std::size_t size)
{
    CSharedInfo info{};
    std::memcpy(&info, bytes, std::min(size, sizeof info));
    return info;
}

// The defaults as a reset leaves them: alignment bytes are never set by the program and keep
// what the file read put there.
CSharedInfo DefaultsOver(const CSharedInfo& read)
{
    CSharedInfo info = DefaultRecord();
    info.reserved5 = read.reserved5;
    info.reserved11 = read.reserved11;
    info.reserved33 = read.reserved33;
    std::memcpy(info.reserved36, read.reserved36, sizeof info.reserved36);
    std::memcpy(info.reserved93, read.reserved93, sizeof info.reserved93);
    return info;
}

void ApplyMuteRule(CSharedInfo& info)
{
    if (info.usVolumeLevel != 0) {
        info.bMute = 0;
    }
}

// Equal byte for byte; otherwise says where they differ, for the crash report.
bool SameRecord(const CSharedInfo& a, const CSharedInfo& b)
{
    const RecordBytes left = BytesOf(a);
    const RecordBytes right = BytesOf(b);
    bool same = true;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] != right[i]) {
            std::fprintf(stderr, "record byte %zu: %02x, expected %02x\n", i, left[i], right[i]);
            same = false;
        }
    }
    return same;
}

std::vector<unsigned char> FileBytes(const char* path)
{
    return FakeUnit::Get().ReadFile(path);
}

void CheckStartupLoad(const std::uint8_t* bytes, std::size_t size, bool fileExists)
{
    // Without a whole file nothing is read: the record keeps its start values.
    const bool whole = fileExists && size == sizeof(CSharedInfo);
    CSharedInfo expected = whole ? Overlaid(bytes, size) : CSharedInfo{};
    const bool taken = whole && CheckSharedInfo(expected);
    if (!taken) {
        expected = DefaultsOver(expected);
    }
    const CSharedInfo written = expected;
    ApplyMuteRule(expected);

    LoadSharedInfo();

    FUZZ_CHECK(CheckSharedInfo(g_CSharedInfo));
    FUZZ_CHECK(SameRecord(g_CSharedInfo, expected));
    const std::vector<unsigned char> stored = FileBytes(SHARED_INFO_MAIN_PATH);
    if (taken) {
        FUZZ_CHECK(stored == std::vector<unsigned char>(bytes, bytes + size));
    } else {
        const RecordBytes defaults = BytesOf(written);
        FUZZ_CHECK(stored == std::vector<unsigned char>(defaults.begin(), defaults.end()));
    }
}

void CheckReload(const std::uint8_t* bytes, std::size_t size)
{
    const CSharedInfo before = g_CSharedInfo;
    FakeUnit::Get().WriteFile(SHARED_INFO_BACKUP_PATH, bytes, size);
    // Reading overlays the record in memory, so a short backup keeps the rest of it.
    CSharedInfo expected = before;
    std::memcpy(&expected, bytes, std::min(size, sizeof expected));
    if (!CheckSharedInfo(expected)) {
        expected = DefaultsOver(expected);
    }
    FUZZ_CHECK(ReloadSharedInfo(TRUE) == TRUE);
    FUZZ_CHECK(CheckSharedInfo(g_CSharedInfo));
    FUZZ_CHECK(SameRecord(g_CSharedInfo, expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size - 1 > kMaxFile) {
        return -1;
    }
    const std::uint8_t mode = data[0];
    const std::uint8_t* bytes = data + 1;
    const std::size_t length = size - 1;
    WardkeepWorld::Reset(false);
    const bool fileExists = (mode & 1) == 0;
    if (fileExists) {
        FakeUnit::Get().WriteFile(SHARED_INFO_MAIN_PATH, bytes, length);
    }
    CheckStartupLoad(bytes, length, fileExists);
    if ((mode & 2) != 0) {
        CheckReload(bytes, length);
    }
    return 0;
}
