#pragma once

#include "CGdiObject.h"

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // The handle as its own type: desktop Windows gives every kind of GDI object a distinct handle type.
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
