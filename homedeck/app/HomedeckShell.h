// The program's objects on top of the shell core's: the one home screen window and the seams
// object through which the core reaches the frame, home screen, popup and phone link.
#pragma once

#include "coordination/CShellSeams.h"
#include "homescreen/CBrowserWnd.h"

extern CBrowserWnd g_BrowserWnd;
extern CShellSeams g_ShellSeams;
