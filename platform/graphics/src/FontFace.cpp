/*
 * Loads the scalable faces of a font file through FreeType and collects the names and design-unit
 * metrics by which they are found and laid out. loadFile reads the file once and opens its faces
 * by index; open ties each face to the shared bytes, then runs readNames and readMetrics. FreeType
 * reads from that buffer for as long as a face is open, so each face keeps a share of it. Creating
 * and destroying FreeType faces happens under the library mutex.
 */
#include "unitgraphics/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace gfx {

namespace {

constexpr std::uintmax_t kMaxFontFileBytes = std::uintmax_t{1} << 28;

// The character set of a name-table string, or null for one we do not read.
const char* nameEncoding(const FT_SfntName& name)
{
    if (name.platform_id == TT_PLATFORM_APPLE_UNICODE)
        return "UTF-16BE";
    // The UCS-4 id describes the character map; the name strings filed under it are UTF-16BE as
    // well.
    if (name.platform_id == TT_PLATFORM_MICROSOFT &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS ||
         name.encoding_id == TT_MS_ID_UCS_4))
        return "UTF-16BE";
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
        return "MACINTOSH";
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_KOREAN)
        return "EUC-KR";
    return nullptr;
}

std::string toUtf8(const char* encoding, const FT_Byte* bytes, FT_UInt length)
{
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Three bytes of output per input byte are enough: a one-byte character needs at most three in
    // UTF-8, and so does a two-byte UTF-16 unit or EUC-KR pair.
    std::string out(static_cast<std::size_t>(length) * 3 + 4, '\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t inLeft = length;
    char* dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // A string with an invalid or cut-off sequence is dropped whole, not kept up to the bad byte.
    // The descriptor is closed before this test so that both outcomes release it.
    if (rc == static_cast<std::size_t>(-1))
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

bool isEnglish(const FT_SfntName& name)
{
    return (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) ||
           (name.platform_id == TT_PLATFORM_MACINTOSH && name.language_id == TT_MAC_LANGID_ENGLISH);
}

// Gives null for a file that is missing, empty, too large or not read in full.
std::shared_ptr<const std::vector<std::uint8_t>> readFile(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxFontFileBytes)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    auto data = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(data->data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return nullptr;
    return data;
}

}  // namespace

std::string FontFace::foldCase(std::string_view text)
{
    std::string out(text);
    // Only ASCII letters change, whatever the locale. Bytes of multi-byte UTF-8 characters lie
    // outside A to Z, so Korean names, for example, pass through intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::shared_ptr<FontFace>> FontFace::loadFile(const std::filesystem::path& path)
{
    std::vector<std::shared_ptr<FontFace>> faces;
    const auto data = readFile(path);
    if (!data)
        return faces;
    // The number of faces is known only after one has been opened, so the loop assumes one and
    // then takes the count from the opened face. A face that fails ends the loop, and those before
    // it are kept.
    for (int index = 0, count = 1; index < count; ++index) {
        std::shared_ptr<FontFace> face(new FontFace());
        face->file_ = path;
        if (!face->open(data, index))
            break;
        count = static_cast<int>(face->face_->num_faces);
        faces.push_back(std::move(face));
    }
    return faces;
}

bool FontFace::open(std::shared_ptr<const std::vector<std::uint8_t>> data, int index)
{
    library_ = FreeTypeLibrary::instance();
    if (library_->handle() == nullptr)
        return false;
    std::lock_guard lock(library_->mutex());
    data_ = std::move(data);
    if (FT_New_Memory_Face(library_->handle(), data_->data(), static_cast<FT_Long>(data_->size()), index, &face_) != 0) {
        // A null face_ tells the destructor that there is nothing to release. The later failures
        // leave face_ set, and the destructor closes it once the lock taken here is gone.
        face_ = nullptr;
        return false;
    }
    if (!FT_IS_SCALABLE(face_)) {
        return false;  // bitmap-only fonts cannot honour arbitrary heights
    }
    readNames();
    readMetrics();
    // A face without names could never be found by matches, so it counts as a failure.
    return !names_.empty();
}

// The body runs before the members are destroyed, so the font bytes and the library are still
// there when FreeType closes the face.
FontFace::~FontFace()
{
    if (face_ != nullptr) {
        std::lock_guard lock(library_->mutex());
        FT_Done_Face(face_);
    }
}

// Gathers the distinct family, typographic family and full names in the languages the table
// offers, so a font answers to its localised name as well as its English one. names_ and
// foldedNames_ grow together, index for index.
void FontFace::readNames()
{
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face_);
    std::string english;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face_, i, &name) != 0)
            continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY &&
            name.name_id != TT_NAME_ID_FULL_NAME)
            continue;
        const char* encoding = nameEncoding(name);
        if (encoding == nullptr)
            continue;
        std::string text = toUtf8(encoding, name.string, name.string_len);
        if (text.empty() || std::find(names_.begin(), names_.end(), text) != names_.end())
            continue;
        if (name.name_id == TT_NAME_ID_FONT_FAMILY && english.empty() && isEnglish(name))
            english = text;
        foldedNames_.push_back(foldCase(text));
        names_.push_back(std::move(text));
    }
    // Fonts without a usable name table still have FreeType's family name.
    if (names_.empty() && face_->family_name != nullptr) {
        names_.emplace_back(face_->family_name);
        foldedNames_.push_back(foldCase(names_.back()));
    }
    // The English family name comes first, then FreeType's own, then the first name collected.
    familyName_ = !english.empty() ? english : (face_->family_name ? face_->family_name : (names_.empty() ? "" : names_[0]));
}

// Works in layers: values from the face's general fields and fixed proportions of the em first,
// then plausible values from the OS/2 table over them, and last the repairs for what is still zero
// or negative.
void FontFace::readMetrics()
{
    unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : 1000;
    italic_ = (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    weight_ = (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400;
    cellAscent_ = face_->ascender;
    // FreeType gives the descender as negative below the baseline, while the cell keeps a positive
    // distance: -400 becomes 400.
    cellDescent_ = -face_->descender;
    underlinePosition_ = face_->underline_position;
    underlineThickness_ = face_->underline_thickness;
    strikeoutPosition_ = unitsPerEm_ / 4;
    strikeoutThickness_ = underlineThickness_;
    averageWidth_ = unitsPerEm_ / 2;
    // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone is not
    // enough.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->usWeightClass >= 100 && os2->usWeightClass <= 1000)
            weight_ = os2->usWeightClass;
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            cellAscent_ = os2->usWinAscent;
            cellDescent_ = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0)
            averageWidth_ = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) {
            strikeoutPosition_ = os2->yStrikeoutPosition;
            strikeoutThickness_ = os2->yStrikeoutSize;
        }
    }
    // Without a usable height the em is split four to one: 1000 units give 800 above the baseline
    // and 200 below.
    if (cellAscent_ + cellDescent_ <= 0) {
        cellAscent_ = unitsPerEm_ * 4 / 5;
        cellDescent_ = unitsPerEm_ / 5;
    }
    if (underlineThickness_ <= 0)
        underlineThickness_ = std::max(1, unitsPerEm_ / 20);
    // Must follow the underline repair, whose result it borrows.
    if (strikeoutThickness_ <= 0)
        strikeoutThickness_ = underlineThickness_;
}

bool FontFace::matches(std::string_view name) const
{
    // The stored names were folded on loading, so only the request is folded here. The whole name
    // has to match; a part of it does not.
    const std::string folded = foldCase(name);
    return std::find(foldedNames_.begin(), foldedNames_.end(), folded) != foldedNames_.end();
}

}  // namespace gfx
