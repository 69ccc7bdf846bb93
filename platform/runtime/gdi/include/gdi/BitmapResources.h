// Bitmaps embedded in a program at build time (CMake: unit_embed_bitmaps), found by LoadBitmap.
// The generated source of each program registers its bytes before main() runs.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace gdi {

// The bytes must stay valid for the life of the process (they are static data).
void RegisterBitmapResource(unsigned id, const unsigned char* data, std::size_t size);
void RegisterNamedBitmapResource(const char* name, const unsigned char* data, std::size_t size);

// The bytes of a resource; empty when there is none by that id or (case-insensitive) name.
std::span<const unsigned char> FindBitmapResource(unsigned id);
std::span<const unsigned char> FindNamedBitmapResource(std::string_view name);

}  // namespace gdi
