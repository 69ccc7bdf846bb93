// What the host hands the kernel's screen and input side, and gets back from it.
#pragma once

#include <cstdint>

namespace unitkernel {

// One event of the touch driver, at screen coordinates.
enum class TouchKind { Down, Move, Up };

}  // namespace unitkernel
