// The image list: loads the bitmaps of the image table and releases them again. Every MyImgList
// draws from the one global table; only the object that loaded the bitmaps releases them, so
// objects that merely draw (the drawing kit) never delete a bitmap another object owns.
#pragma once

#include "homescreen/ImageTable.h"

#include <ce/windows.h>

class MyImgList {
public:
    MyImgList();
    MyImgList(const MyImgList&) = delete;
    MyImgList& operator=(const MyImgList&) = delete;
    virtual ~MyImgList();

    // Loads every bitmap of the table once per object: 1 when it loaded, 0 when this object had
    // loaded already. A missing file is logged ("Image not found: ...") and its row stays null.
    int LoadImages();
    // Deletes every bitmap, when this object is the one that loaded them.
    void ReleaseImages();

    // The row's default rectangle. The caller passes a key 0..65; any other key answers 0.
    static int GetImageX(int key) { return RowOrNull(key) != nullptr ? RowOrNull(key)->x : 0; }
    static int GetImageY(int key) { return RowOrNull(key) != nullptr ? RowOrNull(key)->y : 0; }
    static int GetImageWidth(int key) { return RowOrNull(key) != nullptr ? RowOrNull(key)->width : 0; }
    static int GetImageHeight(int key) { return RowOrNull(key) != nullptr ? RowOrNull(key)->height : 0; }

    // The row of a key, scanning up to the terminator; null when the key is not in the table.
    static ImageRow* FindRow(int key)
    {
        for (ImageRow* row = ImageTable; row->key >= 0; ++row) {
            if (row->key == key)
                return row;
        }
        return nullptr;
    }

    BYTE loaded = 0;
    int m_bTransparent = 0;   // draw with the colour key
    COLORREF m_crTransparent = 0;

private:
    static const ImageRow* RowOrNull(int key)
    {
        return key >= 0 && key < IMAGE_KEY_COUNT ? &ImageTable[key] : nullptr;
    }
};
