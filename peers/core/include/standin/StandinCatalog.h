// Every program of the unit that a stand-in plays, with the device path it is started from and
// the stand-in keys of its manifest. `unit init` writes these manifests (adding the kernel's own
// keys, such as the host program); the tests read them back.
#pragma once

#include <span>
#include <string_view>

namespace standin {

struct CatalogEntry {
    std::string_view devicePath;  // e.g. "\\ResidentFlash\\Apps\\Dmb.exe"
    std::string_view manifest;    // "key = value" lines
};

class StandinCatalog {
public:
    static std::span<const CatalogEntry> All();
    // The entry for a device path (compared without regard to case), or null.
    static const CatalogEntry* Find(std::string_view devicePath);
};

}  // namespace standin
