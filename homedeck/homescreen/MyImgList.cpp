#include "homescreen/MyImgList.h"

#include <cstdio>

namespace {

// The object whose LoadImages filled the table, if any.
const MyImgList* g_pImageOwner = nullptr;

constexpr int kPathChars = 260;

}  // namespace

MyImgList::MyImgList()
{
    // A fresh list starts from an empty table. While another object holds loaded bitmaps they
    // are left alone: clearing them here would leak them and blank the screen.
    if (g_pImageOwner != nullptr)
        return;
    for (int i = 0; i < IMAGE_KEY_COUNT; ++i)
        ImageTable[i].bitmap = nullptr;
}

MyImgList::~MyImgList()
{
    ReleaseImages();
}

int MyImgList::LoadImages()
{
    if (loaded == 1)
        return 0;
    for (ImageRow* row = ImageTable; row->key >= 0; ++row) {
        char path[kPathChars];
        std::snprintf(path, sizeof path, IMAGE_FOLDER_PATTERN, row->fileName);
        HBITMAP bitmap = SHLoadDIBitmap(path);
        if (row->bitmap != nullptr)
            DeleteObject(row->bitmap);  // taken over from an earlier owner
        row->bitmap = bitmap;
        if (bitmap == nullptr)
            NKDbgPrintf("Image not found: %s\r\n", path);
    }
    loaded = 1;
    g_pImageOwner = this;
    return 1;
}

void MyImgList::ReleaseImages()
{
    if (loaded == 0)
        return;
    loaded = 0;
    if (g_pImageOwner != this)
        return;  // a later object took the table over and owns the bitmaps now
    for (ImageRow* row = ImageTable; row->key >= 0; ++row) {
        if (row->bitmap != nullptr) {
            DeleteObject(row->bitmap);
            row->bitmap = nullptr;
        }
    }
    g_pImageOwner = nullptr;
}
