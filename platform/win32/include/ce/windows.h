// The product's window of the Windows API on desktop Windows: the real headers, the few
// functions only Windows CE has, and the places where desktop Windows behaves otherwise than
// the unit (docs/win32.md). Program code includes this header and the C++ standard library only,
// exactly as on the unit.
#pragma once

#include "ce/DesktopApi.h"
