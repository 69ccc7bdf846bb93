// The off-screen buffers of the home screen window, in one global record: the back buffer that
// holds the current picture, the list page buffers (never allocated on this system) and the two
// cover layers. The window object that allocated them frees them.
#pragma once

#include "homescreen/MemDC.h"

inline constexpr int COVER_LAYERS = 2;

struct BrowserBuffers {
    MemDC* m_MainMemDC = nullptr;
    MemDC* m_SubMemDC = nullptr;      // one per list page
    MemDC* m_SubMemDCText = nullptr;  // one per list page
    MemDC* m_CoverMemDC = nullptr;    // COVER_LAYERS layers
    int nSubPages = 0;                // pages allocated in m_SubMemDC and m_SubMemDCText
    const void* owner = nullptr;      // the window object that allocated them
};

extern BrowserBuffers g_BrowserBuffers;

class CBrowserBuffers {
public:
    // Allocates the back buffer and the cover layers for `owner` unless they exist.
    static void Allocate(const void* owner);
    // Releases and frees every buffer `owner` allocated, each release logged.
    static void Free(const void* owner);
};
