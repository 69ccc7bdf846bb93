// Values Wardkeep reads once while its frame window is created: the boot-loader version,
// the audio type of the trip program's configuration, and which device messages it passes
// on to Homedeck.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t BOOT_VERSION_BUFFER = 20;
inline constexpr std::size_t AUDIO_TYPE_MAX_BYTES = 10;

// The device library fills a 20-byte buffer with decimal text. The text is read within those
// 20 bytes even when the library leaves it unterminated; text that is not a number gives 0.
int ParseBootVersion(const char (&buffer)[BOOT_VERSION_BUFFER]);

// "\BootVer_<version>", the marker file in the root.
std::string BootVersionMarkerPath(int version);

// The first bytes (at most 10) of TripInfo.cfg as a decimal integer; 0 when they hold none.
int ParseAudioType(const char* bytes, std::size_t count);

// Device messages 1524..1537 are posted on to Homedeck unchanged, except 1530 and 1536.
bool IsForwardedToHomedeck(unsigned message);
