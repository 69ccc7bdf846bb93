/*
 * Creates and tears down the one global set of off-screen buffers that the home screen draws into.
 * The owner pointer guards both steps: while it is set a further Allocate does nothing, and Free
 * acts only for the object that set it. Allocate makes just the MemDC objects; the window gives
 * them their bitmaps later.
 */
#include "homescreen/BrowserBuffers.h"

BrowserBuffers g_BrowserBuffers;

void CBrowserBuffers::Allocate(const void* owner)
{
    if (g_BrowserBuffers.owner != nullptr)
        return;
    g_BrowserBuffers.m_MainMemDC = new MemDC;
    g_BrowserBuffers.m_CoverMemDC = new MemDC[COVER_LAYERS];
    g_BrowserBuffers.owner = owner;
}

void CBrowserBuffers::Free(const void* owner)
{
    BrowserBuffers& b = g_BrowserBuffers;
    if (b.owner != owner || owner == nullptr)
        return;
    if (b.m_MainMemDC != nullptr) {
        b.m_MainMemDC->Release();
        NKDbgPrintf("m_MainMemDC  Deinit() !!\r\n");
        delete b.m_MainMemDC;
        b.m_MainMemDC = nullptr;
    }
    if (b.m_CoverMemDC != nullptr) {
        for (int i = 0; i < COVER_LAYERS; ++i) {
            b.m_CoverMemDC[i].Release();
            NKDbgPrintf("m_CoverMemDC  Deinit(%d) !!\r\n", i);
        }
        delete[] b.m_CoverMemDC;
        b.m_CoverMemDC = nullptr;
    }
    if (b.m_SubMemDC != nullptr) {
        // nSubPages is the length of both page arrays, so it is zeroed only after they are
        // deleted.
        for (int i = 0; i < b.nSubPages; ++i) {
            b.m_SubMemDC[i].Release();
            NKDbgPrintf("m_SubMemDC  Deinit(%d) !!\r\n", i);
        }
        for (int i = 0; i < b.nSubPages && b.m_SubMemDCText != nullptr; ++i) {
            b.m_SubMemDCText[i].Release();
            NKDbgPrintf("m_SubMemDCText  Deinit(%d) !!\r\n", i);
        }
        delete[] b.m_SubMemDC;
        delete[] b.m_SubMemDCText;
        b.m_SubMemDC = nullptr;
        b.m_SubMemDCText = nullptr;
        b.nSubPages = 0;
    }
    // Cleared last; from here another window object can allocate a new set.
    b.owner = nullptr;
}
