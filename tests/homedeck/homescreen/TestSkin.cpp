/*
 * Paints a solid-colour BMP for each key of the image table into the image folder of a unit root,
 * so tests can match a drawn pixel to the image it came from. Both constructors go through
 * WriteAll, which creates the folder before Write puts files into it. Size, frame count and colour
 * are static functions of the key, so a test's expected value comes from the same formula as the
 * file. Just the folder made by the default constructor is deleted again.
 */
#include "TestSkin.h"

#include "homescreen/ImageTable.h"

#include <unitgraphics/BmpWriter.h>
#include <unitgraphics/Surface.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

gfx::Pixel PixelOf(COLORREF colour)
{
    return gfx::makePixel(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

TestSkin::TestSkin() : m_root(fs::path(testing::TempDir()) / ("homescreen_skin_" + std::to_string(getpid()))), m_bOwnRoot(true)
{
    // The path depends on the process id alone, so two default-constructed skins in one process
    // share it. Emptying it first drops images that an earlier skin removed, replaced or left
    // behind.
    fs::remove_all(m_root);
    WriteAll();
    setenv("UNIT_ROOT", m_root.c_str(), 1);
}

TestSkin::TestSkin(const fs::path& root) : m_root(root)
{
    WriteAll();
}

TestSkin::~TestSkin()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (m_bOwnRoot)
        fs::remove_all(m_root, ignored);
}

void TestSkin::WriteAll() const
{
    fs::create_directories(m_root / "ResidentFlash" / "System" / "Images" / "Homedeck");
    for (int key = 0; key < IMAGE_KEY_COUNT; ++key)
        Write(key);
}

// Key 10, frame 0 gives RGB(50, 30, 130). Green starts at 30, which rules out both black and
// magenta.
COLORREF TestSkin::ColourOf(int key, int frame)
{
    // Keys that share a file (40 and 42) share its colours.
    for (int first = 0; first < key; ++first) {
        if (std::string(ImageTable[first].fileName) == ImageTable[key].fileName) {
            key = first;
            break;
        }
    }
    // Distinct per key and frame, never black and never the colour key.
    return RGB(20 + (key * 3) % 200, 30 + frame * 20, 200 - (key * 7) % 150);
}

int TestSkin::FramesOf(int key)
{
    switch (key) {
    case IMG_GPS:
    case IMG_USB:
    case IMG_SD:
    case IMG_AMPM: return 2;
    case IMG_DMB_ANTENNA: return 5;
    case IMG_CLOCK_DIGITS: return 10;
    default: return 1;
    }
}

SIZE TestSkin::FileSizeOf(int key)
{
    switch (key) {
    case IMG_POPUP_BG: return {470, 320};
    case IMG_WARNING_ICON: return {70, 70};
    case IMG_POPUP_OK_NOR:
    case IMG_POPUP_OK_SEL: return {466, 65};
    case IMG_POPUP_YES_NOR:
    case IMG_POPUP_YES_SEL:
    case IMG_POPUP_NO_NOR:
    case IMG_POPUP_NO_SEL: return {233, 65};
    case IMG_POWER_OFF: return {800, 480};
    default: return {ImageTable[key].width * FramesOf(key), ImageTable[key].height};
    }
}

fs::path TestSkin::ImageFile(int key) const
{
    return m_root / "ResidentFlash" / "System" / "Images" / "Homedeck" / ImageTable[key].fileName;
}

void TestSkin::Remove(int key) const
{
    fs::remove(ImageFile(key));
}

void TestSkin::Write(int key) const
{
    const SIZE size = FileSizeOf(key);
    const int frames = FramesOf(key);
    // The strip is frames times the table width, so x / frameWidth runs from 0 to frames - 1
    // without a remainder column.
    const int frameWidth = static_cast<int>(size.cx) / frames;
    gfx::Surface surface(static_cast<int>(size.cx), static_cast<int>(size.cy));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x)
            surface.row(y)[x] = PixelOf(ColourOf(key, x / frameWidth));
    }
    gfx::BmpWriter::writeFile(ImageFile(key), surface);
}

// An odd width gives the extra column to `colour`: 233 pixels become 116 magenta and 117 coloured
// ones.
void TestSkin::WriteHalfMagenta(int key, COLORREF colour) const
{
    const SIZE size = FileSizeOf(key);
    gfx::Surface surface(static_cast<int>(size.cx), static_cast<int>(size.cy));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x)
            surface.row(y)[x] = x < surface.width() / 2 ? PixelOf(RGB(255, 0, 255)) : PixelOf(colour);
    }
    gfx::BmpWriter::writeFile(ImageFile(key), surface);
}

bool TestSkin::InstallPopupFont() const
{
    const fs::path font = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    std::error_code error;
    if (!fs::exists(font, error))
        return false;
    // The target folder already exists, because WriteAll created the image folder below it.
    fs::copy_file(font, m_root / "ResidentFlash" / "System" / "NanumGothic.ttf", fs::copy_options::overwrite_existing,
                  error);
    return !error;
}
