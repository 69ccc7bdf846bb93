// How many pixels one full repaint of the home screen moves: the background into the back
// buffer, every button and shown indicator drawn over it, the back buffer copied to the screen,
// and then the clock's refresh after the paint, which draws its four digits and copies the
// whole buffer to the screen once for each of them.
#pragma once

#include <cstddef>

namespace bench {

std::size_t homeScreenPaintPixels();

}  // namespace bench
