// The unit runtime's Win32-style API. Program code includes this header and the C++ standard
// library only.
#pragma once

#include "wintypes.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "winreg.h"
#include "tlhelp32.h"
#include "mmsystem.h"
