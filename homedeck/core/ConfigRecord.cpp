/*
 * Converts four settings to and from a little-endian byte image, each at a fixed offset that
 * ToImage and Overlay must share.
 */
#include "core/ConfigRecord.h"

#include "core/LittleEndian.h"

#include <algorithm>

void ConfigRecord::SetDefaults()
{
    *this = ConfigRecord{};
}

ConfigRecord::Image ConfigRecord::ToImage() const
{
    Image image{};
    LittleEndian::PutInt32(image.data() + 0, m_nStartMode);
    LittleEndian::PutInt32(image.data() + 4, m_nStartNavi);
    LittleEndian::PutInt32(image.data() + 8, m_nScreenSaverType);
    LittleEndian::PutInt32(image.data() + 12, m_nBrightnessMode);
    return image;
}

void ConfigRecord::Overlay(const std::uint8_t* bytes, std::size_t count)
{
    // Starting from the current values lets a short input change just what it covers: 4 bytes
    // replace m_nStartMode and leave the other three fields alone.
    Image image = ToImage();
    std::copy_n(bytes, std::min(count, kFileSize), image.begin());
    m_nStartMode = LittleEndian::GetInt32(image.data() + 0);
    m_nStartNavi = LittleEndian::GetInt32(image.data() + 4);
    m_nScreenSaverType = LittleEndian::GetInt32(image.data() + 8);
    m_nBrightnessMode = LittleEndian::GetInt32(image.data() + 12);
}
