// Homedeck's own configuration, the 16-byte record of "\DataStorage\Homedeck.cfg": four
// little-endian 32-bit fields, no header, written and read whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct ConfigRecord {
    static constexpr std::size_t kFileSize = 16;
    using Image = std::array<std::uint8_t, kFileSize>;

    std::int32_t m_nStartMode = 1;        // wParam of the last HOMEDECK_START_MODE
    std::int32_t m_nStartNavi = 0;        // 1 after the navigation reported its start
    std::int32_t m_nScreenSaverType = 0;  // 0 none, 1 photo viewer, other: speedometer
    std::int32_t m_nBrightnessMode = 2;   // voice brightness commands act only when 2

    void SetDefaults();
    Image ToImage() const;
    // Takes the first `count` bytes of a file image; fields beyond them keep their values, so
    // a short file changes only what it holds.
    void Overlay(const std::uint8_t* bytes, std::size_t count);
};
