// How many pixels one full repaint of the home screen moves: the background into the back
// buffer, every button and shown indicator drawn over it, and the back buffer copied to the
// screen.
#pragma once

#include <cstddef>

namespace bench {

std::size_t homeScreenPaintPixels();

}  // namespace bench
