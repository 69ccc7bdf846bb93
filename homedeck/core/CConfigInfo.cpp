#include "core/CConfigInfo.h"

#include "core/HomedeckPaths.h"

#include <ce/windows.h>

CConfigInfo::CConfigInfo()
{
    if (!Load())
        Reset();
}

int CConfigInfo::Load()
{
    FILE* file = _tfopen(HomedeckPath::CONFIG_FILE, "rb");
    if (file == nullptr)
        return 0;
    Image image{};
    const std::size_t count = std::fread(image.data(), 1, image.size(), file);
    std::fclose(file);
    Overlay(image.data(), count);
    return 1;
}

int CConfigInfo::Save()
{
    FILE* file = _tfopen(HomedeckPath::CONFIG_FILE, "wb");
    if (file == nullptr)
        return 0;
    const Image image = ToImage();
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 1 : 0;
}

int CConfigInfo::Reset()
{
    SetDefaults();
    Save();
    return Load();
}
