// The tests' stand-in for the files area's device-path mapping: "\Test\..." lives in a temporary
// folder, "\Fonts\..." in Debian's fonts-nanum folder.
#include <ce/unit_paths.h>

#include <gtest/gtest.h>

#include <string>

std::optional<std::filesystem::path> HostPathForDevicePath(const char* devicePath)
{
    std::string path(devicePath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::string test = "/Test/", fonts = "/Fonts/";
    if (path.rfind(test, 0) == 0)
        return std::filesystem::path(testing::TempDir()) / "gdi_device" / path.substr(test.size());
    if (path.rfind(fonts, 0) == 0)
        return std::filesystem::path("/usr/share/fonts/truetype/nanum") / path.substr(fonts.size());
    return std::nullopt;
}
