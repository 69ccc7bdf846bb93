// Reads the console's binary frame messages back, as the browser does: header, rectangles and
// their PNG pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace consoletest {

struct DecodedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, empty when the PNG did not decode
};

struct DecodedFrame {
    bool ok = false;  // the message had the right form
    bool key = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint32_t number = 0;
    std::vector<DecodedRect> rects;
};

DecodedFrame decodeFrame(const std::string& message);
std::vector<std::uint32_t> decodePng(const std::string& bytes, int& width, int& height);

}  // namespace consoletest
