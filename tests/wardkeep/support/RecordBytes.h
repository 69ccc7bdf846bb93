// The settings record as the bytes of its file image, for tests that compare layouts.
#pragma once

#include "wardkeep/settings/CSharedInfo.h"

#include <array>
#include <cstdint>
#include <cstring>

using RecordBytes = std::array<std::uint8_t, sizeof(CSharedInfo)>;

inline RecordBytes BytesOf(const CSharedInfo& info)
{
    RecordBytes bytes{};
    std::memcpy(bytes.data(), &info, sizeof info);
    return bytes;
}

inline CSharedInfo RecordFilledWith(std::uint8_t value)
{
    CSharedInfo info;
    std::memset(&info, value, sizeof info);
    return info;
}

// The record a fresh unit starts with.
CSharedInfo DefaultRecord();
