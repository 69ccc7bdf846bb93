/*
 * Parses short decimal texts and picks device messages by number; both public parsers bound the
 * length first and share ParseDecimal.
 */
#include "wardkeep/settings/StartupValues.h"

#include "common/MessageNumbers.h"

#include <charconv>
#include <cstring>

static int ParseDecimal(const char* text, std::size_t length)
{
    const char* begin = text;
    const char* end = text + length;
    // std::from_chars skips no white space and rejects a plus sign, so both are stepped over here.
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n')) {
        ++begin;
    }
    if (begin != end && *begin == '+') {
        ++begin;
    }
    int value = 0;
    auto result = std::from_chars(begin, end, value);
    // No digits or a value beyond int gives 0; trailing text is ignored, so "12ab" gives 12.
    if (result.ec != std::errc()) {
        return 0;
    }
    return value;
}

int ParseBootVersion(const char (&buffer)[BOOT_VERSION_BUFFER])
{
    return ParseDecimal(buffer, strnlen(buffer, BOOT_VERSION_BUFFER));
}

std::string BootVersionMarkerPath(int version)
{
    return "\\BootVer_" + std::to_string(version);
}

int ParseAudioType(const char* bytes, std::size_t count)
{
    if (bytes == nullptr) {
        return 0;
    }
    std::size_t length = count < AUDIO_TYPE_MAX_BYTES ? count : AUDIO_TYPE_MAX_BYTES;
    // A NUL before the limit ends the text early.
    return ParseDecimal(bytes, strnlen(bytes, length));
}

bool IsForwardedToHomedeck(unsigned message)
{
    return message >= WM_DEVICE_FIRST && message <= WM_DEVICE_LAST && message != 1530 && message != 1536;
}
