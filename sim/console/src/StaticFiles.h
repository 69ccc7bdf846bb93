// The page's files (HTML, CSS, JavaScript), compiled into the library from sim/console/web.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace unitconsole {

struct EmbeddedFile {
    std::string_view path;  // "/index.html", "/js/screen.js"
    std::span<const unsigned char> bytes;
};

// Made by the build (EmbedFiles.cmake).
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

class StaticFiles {
public:
    // The file for a request path ("/" is "/index.html"); nullptr when there is none.
    static const EmbeddedFile* find(std::string_view path);
    // The Content-Type for a file name by its extension.
    static std::string_view contentType(std::string_view path);
};

}  // namespace unitconsole
