#pragma once

#include "FreeTypeLibrary.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace gfx {

// One face of a font file (a .ttf/.otf holds one, a .ttc several), read into memory so the file
// may go away afterwards. It knows every family name its name table gives, in every language
// ("NanumGothic" and "나눔고딕" for the same face), its weight and slant, and the design metrics
// that size a font the way a LOGFONT height asks for.
class FontFace {
public:
    // All faces of a file; empty when the file is missing or is no font FreeType reads.
    static std::vector<std::shared_ptr<FontFace>> loadFile(const std::filesystem::path& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // Family names (typographic and legacy) and full names, UTF-8, duplicates removed.
    const std::vector<std::string>& names() const { return names_; }
    // The family name for display (the first English one when there is one).
    const std::string& familyName() const { return familyName_; }
    // Case-insensitive match against every name (ASCII letters fold; other scripts compare as is).
    bool matches(std::string_view name) const;
    int weight() const { return weight_; }
    bool italic() const { return italic_; }

    // Design units: the em, the cell above and below the baseline as Windows measures it
    // (usWinAscent/usWinDescent), the average character width, underline and strike-out lines.
    int unitsPerEm() const { return unitsPerEm_; }
    int cellAscent() const { return cellAscent_; }
    int cellDescent() const { return cellDescent_; }
    int averageWidth() const { return averageWidth_; }
    int underlinePosition() const { return underlinePosition_; }
    int underlineThickness() const { return underlineThickness_; }
    int strikeoutPosition() const { return strikeoutPosition_; }
    int strikeoutThickness() const { return strikeoutThickness_; }

    // The FreeType face; use only while holding library().mutex().
    FT_Face handle() const { return face_; }
    FreeTypeLibrary& library() const { return *library_; }

    static std::string foldCase(std::string_view text);

private:
    FontFace() = default;
    bool open(std::shared_ptr<const std::vector<std::uint8_t>> data, int index);
    void readNames();
    void readMetrics();

    std::shared_ptr<FreeTypeLibrary> library_;
    std::shared_ptr<const std::vector<std::uint8_t>> data_;
    FT_Face face_ = nullptr;
    std::filesystem::path file_;
    std::vector<std::string> names_;
    std::vector<std::string> foldedNames_;
    std::string familyName_;
    int weight_ = 400;
    bool italic_ = false;
    int unitsPerEm_ = 1000;
    int cellAscent_ = 0;
    int cellDescent_ = 0;
    int averageWidth_ = 0;
    int underlinePosition_ = 0;
    int underlineThickness_ = 0;
    int strikeoutPosition_ = 0;
    int strikeoutThickness_ = 0;
};

}  // namespace gfx
