#include "core/CConfigInfo.h"

#include "core/HomedeckPaths.h"

#include "common/CFileReplacer.h"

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
    // A power cut in the middle of a save leaves the old record or the new one, never an
    // emptied or half-written file.
    const Image image = ToImage();
    const bool saved = CFileReplacer::WriteReplacing(HomedeckPath::CONFIG_FILE, image.data(),
                                                     static_cast<DWORD>(image.size()));
    return saved ? 1 : 0;
}

int CConfigInfo::Reset()
{
    SetDefaults();
    Save();
    return Load();
}
