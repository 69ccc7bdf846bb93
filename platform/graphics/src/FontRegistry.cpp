/*
 * Turns font requests into Font objects, backed by reference-counted font files and a bounded
 * cache of sized faces. In createFont, findFace scores the registered faces, the fallback faces
 * stand in when none matches, sizedFace reuses or builds each face at the wanted size, and
 * metricsFor works out the reported measurements. Adding, removing, looking up and creating take
 * the FreeType library's mutex, whereas pick, fallbackFaces and sizedFace rely on their caller
 * holding it. Since createFont calls findFace with the lock already held, that mutex has to be
 * recursive.
 */
#include "unitgraphics/FontRegistry.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace gfx {

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMinEm64 = 64;           // 1 pixel
constexpr int kMaxEm64 = 64 * 512;     // beyond anything an 800 x 480 screen shows
constexpr int kSyntheticBoldFrom = 600;
constexpr int kItalicMismatchCost = 300;

// Clamping happens in 64 bits before the cast, so an extreme request cannot wrap when narrowed to
// int.
int clampEm(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, kMinEm64, kMaxEm64)); }

// Rounds to nearest with halves going up, for a non-negative a and a positive b: roundDiv(5, 2) is
// (10 + 2) / 4 = 3.
int roundDiv(std::int64_t a, std::int64_t b) { return static_cast<int>((2 * a + b) / (2 * b)); }

}  // namespace

std::vector<std::filesystem::path> FontRegistry::defaultFallbackFiles()
{
    return {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"};
}

FontRegistry& FontRegistry::shared()
{
    // Never destroyed: static objects of a program remove their font files in their destructors.
    static FontRegistry* const registry = new FontRegistry();
    return *registry;
}

FontRegistry::FontRegistry(std::vector<std::filesystem::path> fallbackFiles)
    : library_(FreeTypeLibrary::instance()), fallbackFiles_(std::move(fallbackFiles))
{
}

std::filesystem::path FontRegistry::normalise(const std::filesystem::path& path)
{
    // weakly_canonical accepts a path whose last parts do not exist, so a key can still be formed
    // once the file is gone. If it fails, the path is tidied as text only.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : p;
}

int FontRegistry::addFontFile(const std::filesystem::path& path)
{
    std::lock_guard lock(library_->mutex());
    const std::filesystem::path key = normalise(path);
    for (FileEntry& entry : files_)
        if (entry.path == key) {
            // A repeated add loads nothing, but it needs its own removeFontFile before the faces
            // leave the registry.
            ++entry.references;
            return static_cast<int>(entry.faces.size());
        }
    FileEntry entry{key, 1, FontFace::loadFile(key)};
    // A file that yields no faces is not recorded, so a later add tries to load it again.
    if (entry.faces.empty())
        return 0;
    const int count = static_cast<int>(entry.faces.size());
    files_.push_back(std::move(entry));
    return count;
}

bool FontRegistry::removeFontFile(const std::filesystem::path& path)
{
    std::lock_guard lock(library_->mutex());
    const std::filesystem::path key = normalise(path);
    auto it = std::find_if(files_.begin(), files_.end(), [&](const FileEntry& e) { return e.path == key; });
    if (it == files_.end())
        return false;
    if (--it->references > 0)
        return true;
    // Fonts already made from the file keep their faces; only new lookups stop finding it.
    sizedFaces_.remove_if([&](const std::shared_ptr<SizedFace>& s) { return s->face().file() == key; });
    files_.erase(it);
    return true;
}

std::shared_ptr<const FontFace> FontRegistry::pick(const std::vector<std::shared_ptr<FontFace>>& faces,
                                                   std::string_view family, int weight, bool italic) const
{
    // The lowest cost wins and a tie keeps the earlier face. For weight 700 upright, a 400 upright
    // face costs 300 and a 700 italic face costs 300 too, so list order decides.
    std::shared_ptr<const FontFace> best;
    int bestCost = 0;
    for (const auto& face : faces) {
        if (!face->matches(family))
            continue;
        const int cost = std::abs(face->weight() - weight) + (face->italic() != italic ? kItalicMismatchCost : 0);
        if (!best || cost < bestCost) {
            best = face;
            bestCost = cost;
        }
    }
    return best;
}

std::shared_ptr<const FontFace> FontRegistry::findFace(std::string_view family, int weight, bool italic) const
{
    std::lock_guard lock(library_->mutex());
    std::vector<std::shared_ptr<FontFace>> all;
    for (const FileEntry& entry : files_)
        all.insert(all.end(), entry.faces.begin(), entry.faces.end());
    // An empty family gives null, which sends createFont to the fallback face.
    return family.empty() ? nullptr : pick(all, family, weight, italic);
}

std::vector<std::string> FontRegistry::familyNames() const
{
    std::lock_guard lock(library_->mutex());
    std::vector<std::string> names;
    for (const FileEntry& entry : files_)
        for (const auto& face : entry.faces)
            if (std::find(names.begin(), names.end(), face->familyName()) == names.end())
                names.push_back(face->familyName());
    return names;
}

const std::vector<std::shared_ptr<FontFace>>& FontRegistry::fallbackFaces()
{
    if (!fallbackLoaded_) {
        // Set before loading, so fallback files that are missing are not tried again on later
        // requests.
        fallbackLoaded_ = true;
        for (const auto& file : fallbackFiles_) {
            auto faces = FontFace::loadFile(file);
            fallbackFaces_.insert(fallbackFaces_.end(), faces.begin(), faces.end());
        }
    }
    return fallbackFaces_;
}

std::shared_ptr<SizedFace> FontRegistry::sizedFace(const std::shared_ptr<const FontFace>& face, const RenderStyle& style)
{
    // The list is kept in order of last use: a hit is spliced to the front and the entry at the
    // back is dropped when the list grows too long. A dropped entry lives on while a Font still
    // shares it.
    for (auto it = sizedFaces_.begin(); it != sizedFaces_.end(); ++it)
        if (&(*it)->face() == face.get() && (*it)->style() == style) {
            sizedFaces_.splice(sizedFaces_.begin(), sizedFaces_, it);
            return sizedFaces_.front();
        }
    auto sized = std::make_shared<SizedFace>(face, style);
    if (!sized->valid())
        return nullptr;
    sizedFaces_.push_front(sized);
    if (sizedFaces_.size() > kMaxSizedFaces)
        sizedFaces_.pop_back();
    return sized;
}

FontMetrics FontRegistry::metricsFor(const FontFace& face, const FontRequest& request, int emPixels64)
{
    FontMetrics m;
    const int cell = face.cellAscent() + face.cellDescent();
    if (request.height > 0) {
        // The descent takes what rounding leaves, so the two parts add up to the requested height.
        // With cell ascent 800, cell descent 200 and height 16, the ascent is 12.8 rounded to 13
        // and the descent is 3.
        m.height = request.height;
        m.ascent = roundDiv(std::int64_t{request.height} * face.cellAscent(), cell);
        m.descent = m.height - m.ascent;
    } else {
        const std::int64_t em64 = emPixels64;
        m.ascent = roundDiv(em64 * face.cellAscent(), std::int64_t{64} * face.unitsPerEm());
        m.descent = roundDiv(em64 * face.cellDescent(), std::int64_t{64} * face.unitsPerEm());
        m.height = m.ascent + m.descent;
    }
    m.internalLeading = std::max(0, m.height - roundDiv(emPixels64, 64));
    const int width64 = request.width > 0 ? request.width * 64 : emPixels64 * face.averageWidth() / face.unitsPerEm();
    m.averageCharWidth = std::max(1, roundDiv(width64, 64));
    m.maxCharWidth = std::max(m.averageCharWidth,
                              roundDiv(std::int64_t{face.handle()->max_advance_width} * emPixels64,
                                       std::int64_t{64} * face.unitsPerEm()));
    m.weight = std::max(face.weight(), request.weight);
    return m;
}

std::shared_ptr<Font> FontRegistry::createFont(const FontRequest& request)
{
    std::lock_guard lock(library_->mutex());
    const int weight = request.weight > 0 ? request.weight : 400;
    std::shared_ptr<const FontFace> face = findFace(request.faceName, weight, request.italic);
    std::shared_ptr<const FontFace> fallback = findFace(kFallbackFamily, weight, request.italic);
    if (!fallback)
        fallback = pick(fallbackFaces(), kFallbackFamily, weight, request.italic);
    if (!face)
        face = fallback;
    if (!face)
        return nullptr;

    const int cell = face->cellAscent() + face->cellDescent();
    const int height = request.height != 0 ? request.height : kDefaultCellHeight;
    // A positive height covers the whole cell, a negative one the em alone. With 1000 units per em
    // and a cell of 1200, height 16 gives 16 * 64 * 1000 / 1200 = 853, about 13.3 pixels, while
    // -16 gives 1024, exactly 16 pixels.
    const int em64 = height > 0 ? clampEm(std::int64_t{height} * 64 * face->unitsPerEm() / cell)
                                : clampEm(-std::int64_t{height} * 64);
    const int width64 = request.width > 0 && face->averageWidth() > 0
                            ? clampEm(std::int64_t{request.width} * 64 * face->unitsPerEm() / face->averageWidth())
                            : em64;
    // Both faces get the same em size and width, but bold and slant are synthesised separately,
    // according to what each face lacks.
    auto styleFor = [&](const FontFace& f) {
        return RenderStyle{em64, width64, weight >= kSyntheticBoldFrom && f.weight() < kSyntheticBoldFrom,
                           request.italic && !f.italic(), !request.antialiased};
    };
    std::shared_ptr<SizedFace> primary = sizedFace(face, styleFor(*face));
    if (!primary)
        return nullptr;
    // Only a primary face is required; a fallback that cannot be sized leaves this pointer null.
    std::shared_ptr<SizedFace> secondary;
    if (fallback && fallback != face)
        secondary = sizedFace(fallback, styleFor(*fallback));
    FontRequest resolved = request;
    resolved.weight = weight;
    return std::make_shared<Font>(resolved, std::move(primary), std::move(secondary),
                                  metricsFor(*face, resolved, em64));
}

}  // namespace gfx
