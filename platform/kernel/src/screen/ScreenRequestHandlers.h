// The screen requests of the programs: where the screen is, a window's clip, BeginPaint and
// the update-region calls.
#pragma once

namespace unitkernel {

class Kernel;
class ScreenModule;

class ScreenRequestHandlers {
public:
    static void registerAll(Kernel& kernel, ScreenModule& screen);
};

}  // namespace unitkernel
