/*
 * Looks up the page's embedded files by exact request path and picks a Content-Type from the
 * ending. The table is searched from start to end, and the returned pointer refers into it, so
 * callers must not free it.
 */
#include "StaticFiles.h"

#include <array>
#include <utility>

namespace unitconsole {

const EmbeddedFile* StaticFiles::find(std::string_view path)
{
    if (path == "/")
        path = "/index.html";
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        if (kEmbeddedFiles[i].path == path)
            return &kEmbeddedFiles[i];
    }
    return nullptr;
}

std::string_view StaticFiles::contentType(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".json", "application/json"},
    }};
    for (const auto& [extension, type] : kTypes) {
        // The size test comes first because substr throws when its start lies past the end, as the
        // wrapped difference would for a path shorter than the extension.
        if (path.size() >= extension.size() && path.substr(path.size() - extension.size()) == extension)
            return type;
    }
    return "application/octet-stream";
}

}  // namespace unitconsole
