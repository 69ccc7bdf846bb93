// `unit init`: lays out a complete unit in a root folder (see UnitRoot for the layout), or lays
// an existing one out again.
//
// A new unit gets the folders of the device tree and of the SD card, one manifest per program,
// the fonts, the skin, the card's manuals, a registry (model, phone link, GPS port) and its
// configuration. Nothing else: no settings files, so the programs start from their own defaults.
//
// Laying an existing unit out again refreshes the programs, the skin and the fonts and repairs
// missing folders, but keeps \DataStorage, every other file the unit wrote, the registry and the
// configuration; only the options given change the registry or the card.
#pragma once

#include "layout/InitOptions.h"
#include "layout/UnitRoot.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// Writes the skin's images into a folder; false with a reason when it cannot.
using SkinWriter = std::function<bool(const std::filesystem::path& imageFolder, std::string& error)>;

struct InitReport {
    bool ok = false;
    bool created = false;            // a new unit (false: laid out again)
    bool started = false;            // it began to change the root (false: refused before)
    std::string error;               // why it failed, when !ok
    std::vector<std::string> notes;  // what the user should know (kept registry, ...)
};

class UnitInit {
public:
    static constexpr std::string_view imageFolder = "\\ResidentFlash\\System\\Images\\Homedeck";
    static constexpr std::string_view systemFont = "\\ResidentFlash\\System\\NanumGothic.ttf";
    static constexpr std::string_view factoryFont = "\\ResidentFlash\\System\\Factory\\FSD.dat";
    // The Debian font files behind the two fonts. FSD.dat holds a real TrueType font whose family
    // is NanumBarunGothic (a font cannot be renamed without editing it).
    static constexpr std::string_view systemFontSource = "NanumGothic.ttf";
    static constexpr std::string_view factoryFontSource = "NanumBarunGothic.ttf";

    UnitInit(InitOptions options, SkinWriter skin);

    InitReport run(const std::filesystem::path& root);

private:
    bool checkRoot(const std::filesystem::path& root, InitReport& report) const;
    bool checkFonts(InitReport& report) const;
    bool makeFolders(const UnitRoot& unitRoot, InitReport& report) const;
    bool writePrograms(const UnitRoot& unitRoot, bool phoneLink, InitReport& report) const;
    bool copyFonts(const UnitRoot& unitRoot, InitReport& report) const;
    bool writeSkin(const UnitRoot& unitRoot, InitReport& report) const;
    bool writeManuals(const UnitRoot& unitRoot, InitReport& report) const;
    bool layOutRegistry(const UnitRoot& unitRoot, bool created, bool& phoneLink, InitReport& report) const;
    bool layOutConfig(const UnitRoot& unitRoot, bool created, InitReport& report) const;
    bool layOutCards(const UnitRoot& unitRoot, bool created, InitReport& report) const;
    void removeLeftovers(const UnitRoot& unitRoot, InitReport& report) const;

    InitOptions options_;
    SkinWriter skin_;
};

}  // namespace sim
