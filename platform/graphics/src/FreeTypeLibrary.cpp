/*
 * Shares one FreeType handle across the process, created on first use; if initialisation fails the
 * handle stays null and the destructor skips it.
 */
#include "unitgraphics/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gfx {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::instance()
{
    static const std::shared_ptr<FreeTypeLibrary> library(new FreeTypeLibrary());
    return library;
}

FreeTypeLibrary::FreeTypeLibrary()
{
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    if (library_ != nullptr)
        FT_Done_FreeType(library_);
}

}  // namespace gfx
