/*
 * Writes the refused popup's mode and both arguments to the debug output, nothing else.
 */
#include "core/CDetachedShell.h"

#include <ce/windows.h>

void CDetachedShell::RunPopup(int mode, int a, int b)
{
    NKDbgPrintf("[%s - %d] popup %d (%d, %d) asked for before the main frame exists: not shown\r\n",
                "CDetachedShell::RunPopup", __LINE__, mode, a, b);
}
