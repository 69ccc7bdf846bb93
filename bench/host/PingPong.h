// The yardstick of a cross-process round trip: one small message over a Unix stream socket to
// another process and its answer back, with nothing in between.
#pragma once

#include "Figures.h"

namespace bench {

// median_us and p99_us of `count` round trips of a 16-byte message.
Figures pingPong(int count);

}  // namespace bench
