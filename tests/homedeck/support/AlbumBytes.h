// File images of the players' album and configuration files, built the way the players write
// them, for tests that feed Homedeck real bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An album file: header (magic, version, claimed entry count) and one 1536-byte entry per path.
std::vector<std::uint8_t> AlbumBytes(std::int32_t claimedCount, const std::vector<std::u16string>& paths,
                                     const char* magic = "ALBUM@", float version = 1.0f);

// The first 64 bytes of audio.conf naming an album.
std::vector<std::uint8_t> AudioConfigBytes(std::int32_t albumNumber, const char* magic = "AUDIO@",
                                           float version = 1.0f);

// Little-endian helpers for expected file contents.
void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value);
std::vector<std::uint8_t> Int32Bytes(std::initializer_list<std::int32_t> values);
