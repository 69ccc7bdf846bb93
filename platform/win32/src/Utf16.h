// UTF-8 <-> UTF-16 for the layer's calls of the W functions.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// The UTF-16 form of UTF-8 text; `count` bytes, or up to the terminating zero when negative.
// Bytes that are no UTF-8 become U+FFFD, as MultiByteToWideChar makes them.
std::wstring WideFromUtf8(const char* text, int count = -1);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace win32
