// Installs the screen port and the default painting when the program belongs to a unit.
#include "DefaultPaintHandlers.h"
#include "KernelScreenPort.h"

#include <runtime/KernelLink.h>

namespace {

void attachScreen()
{
    if (!ceruntime::connected())
        return;  // not started by a unit: window DCs and painting fail with ERROR_NOT_READY
    gdi::SetScreenPort(&ceruntime::KernelScreenPort::instance());
    ceruntime::DefaultPaintHandlers::install();
}

}  // namespace

// Runs right after the runtime core connected the main thread to the kernel (priority 101).
extern "C" {
__attribute__((constructor(102))) void unit_screen_attach() { attachScreen(); }
int unit_screen_anchor = 0;
}
