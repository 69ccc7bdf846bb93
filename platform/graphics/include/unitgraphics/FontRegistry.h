#pragma once

#include "Font.h"
#include "FontFace.h"

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// The font table of a process: font files added and removed by path (counted, as adding the
// same file twice needs two removals), face lookup by family name in any language of the name
// table, and the fallback family used when a name matches nothing.
class FontRegistry {
public:
    static constexpr const char* kFallbackFamily = "NanumGothic";
    static std::vector<std::filesystem::path> defaultFallbackFiles();

    // The process-wide table (the fallback files are the Debian fonts-nanum ones).
    static FontRegistry& shared();

    explicit FontRegistry(std::vector<std::filesystem::path> fallbackFiles = defaultFallbackFiles());

    // The number of faces the file holds; 0 when it is no readable font.
    int addFontFile(const std::filesystem::path& path);
    // False when the file was not added.
    bool removeFontFile(const std::filesystem::path& path);

    // The registered face of that family closest to the weight and slant; null when no registered
    // face is of that family. The fallback files are not searched.
    std::shared_ptr<const FontFace> findFace(std::string_view family, int weight, bool italic) const;
    std::vector<std::string> familyNames() const;

    // Null only when neither the named family nor the fallback family can be found.
    std::shared_ptr<Font> createFont(const FontRequest& request);

    // Sized faces kept for reuse across fonts (fonts are typically made for one draw call).
    static constexpr std::size_t kMaxSizedFaces = 32;

private:
    struct FileEntry {
        std::filesystem::path path;
        int references = 0;
        std::vector<std::shared_ptr<FontFace>> faces;
    };

    static std::filesystem::path normalise(const std::filesystem::path& path);
    std::shared_ptr<const FontFace> pick(const std::vector<std::shared_ptr<FontFace>>& faces, std::string_view family,
                                         int weight, bool italic) const;
    const std::vector<std::shared_ptr<FontFace>>& fallbackFaces();
    std::shared_ptr<SizedFace> sizedFace(const std::shared_ptr<const FontFace>& face, const RenderStyle& style);
    static FontMetrics metricsFor(const FontFace& face, const FontRequest& request, int emPixels64);

    std::shared_ptr<FreeTypeLibrary> library_;
    std::vector<std::filesystem::path> fallbackFiles_;
    bool fallbackLoaded_ = false;
    std::vector<std::shared_ptr<FontFace>> fallbackFaces_;
    std::vector<FileEntry> files_;
    std::list<std::shared_ptr<SizedFace>> sizedFaces_;  // most recently used first
};

}  // namespace gfx
