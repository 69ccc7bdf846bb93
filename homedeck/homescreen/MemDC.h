// An off-screen drawing surface: a memory DC with a bitmap of its own, compatible with a
// reference DC. It is released at the latest when the object goes.
#pragma once

#include <fw/CBitmap.h>
#include <fw/CDC.h>

class MemDC : public CDC {
public:
    MemDC() = default;
    ~MemDC() override;

    // 1 when created, 0 when this buffer already exists (or the DC or bitmap could not be made).
    int Create(CDC* reference, int width, int height, int tag);
    void Release();

    bool IsCreated() const { return m_bCreated != 0; }
    int Tag() const { return m_nTag; }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    BYTE m_bCreated = 0;
    int m_nTag = 0;
};
