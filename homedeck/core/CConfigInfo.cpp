#include "core/CConfigInfo.h"

#include "core/HomedeckPaths.h"

#include <ce/windows.h>

#include <string>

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
    // The record goes to a temporary file beside the target, which then replaces it in one
    // step: a power cut in the middle of a save leaves the old record or the new one, never an
    // emptied or half-written file.
    const std::string temporary = std::string(HomedeckPath::CONFIG_FILE) + ".tmp";
    FILE* file = _tfopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const Image image = ToImage();
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size() && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed ||
        !MoveFileEx(temporary.c_str(), HomedeckPath::CONFIG_FILE, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFile(temporary.c_str());
        return 0;
    }
    return 1;
}

int CConfigInfo::Reset()
{
    SetDefaults();
    Save();
    return Load();
}
