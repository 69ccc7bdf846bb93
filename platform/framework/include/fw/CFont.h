#pragma once

#include "CGdiObject.h"

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    operator HFONT() const { return m_hObject; }
};
