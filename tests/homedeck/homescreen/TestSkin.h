// Generated test images for the home screen: every key of the image table as a BMP file in a
// private unit root, each frame of a strip and each image in a colour of its own, so a pixel
// tells which key and frame was drawn.
#pragma once

#include <ce/windows.h>

#include <filesystem>
#include <string>

class TestSkin {
public:
    // Writes the images below a fresh folder of the test's own and points UNIT_ROOT at it.
    TestSkin();
    // Writes the images into the image folder of the unit root `root` (kept afterwards).
    explicit TestSkin(const std::filesystem::path& root);
    ~TestSkin();
    TestSkin(const TestSkin&) = delete;
    TestSkin& operator=(const TestSkin&) = delete;

    // The colour of frame `frame` of key `key` (a plain image has frame 0).
    static COLORREF ColourOf(int key, int frame = 0);
    // Frames of the key's strip on the home screen (1 for a plain image).
    static int FramesOf(int key);
    // The size of the file written for a key: the table size (times the frames of a strip),
    // fixed sizes for the popup's pictures.
    static SIZE FileSizeOf(int key);

    std::filesystem::path ImageFile(int key) const;
    void Remove(int key) const;
    // Writes the key's generated image again (after Remove or WriteHalfMagenta).
    void Restore(int key) const { Write(key); }
    // Copies Debian's NanumGothic to "\ResidentFlash\System\NanumGothic.ttf"; false when the
    // font package is not installed.
    bool InstallPopupFont() const;
    // An image whose left half is the colour key (magenta) and whose right half is `colour`.
    void WriteHalfMagenta(int key, COLORREF colour) const;
    const std::filesystem::path& Root() const { return m_root; }

private:
    void Write(int key) const;

    void WriteAll() const;

    std::filesystem::path m_root;
    bool m_bOwnRoot = false;
};
