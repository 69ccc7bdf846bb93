// The play list handed to the audio or movie player: a little-endian 32-bit count, then one
// 256-byte field per album entry holding the entry's path in the system ANSI code page,
// terminated and zero-padded.
#pragma once

#include "core/CAlbum.h"

#include <cstdint>
#include <vector>

class CAnsiConverter;

class CPlayListImage {
public:
    static constexpr std::size_t kFieldSize = 256;

    // The file image of an album's play list, entries in album order.
    static std::vector<std::uint8_t> Encode(const CAlbum& album, CAnsiConverter& converter);
};
