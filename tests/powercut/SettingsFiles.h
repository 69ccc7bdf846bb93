// Wardkeep's settings files on a unit's device tree, read from the host side the way Wardkeep
// reads them at start-up: the main file \DataStorage\SConfig.cfg, its backup \SConfig.cfg, and
// the temporary files a save writes beside each before renaming them into place.
#pragma once

#include "SettingsState.h"

#include <filesystem>
#include <optional>
#include <string>

struct SettingsFile {
    bool exists = false;
    std::uintmax_t size = 0;
    // Exactly 96 bytes that pass the range check: Wardkeep takes it without falling back.
    bool loadable = false;
    SettingsState state;  // when loadable
    std::string bytes;

    std::string text() const;
};

class SettingsFiles {
public:
    static constexpr const char* mainPath = "\\DataStorage\\SConfig.cfg";
    static constexpr const char* backupPath = "\\SConfig.cfg";

    explicit SettingsFiles(std::filesystem::path deviceTree);

    SettingsFile main() const { return read(mainPath); }
    SettingsFile backup() const { return read(backupPath); }
    // The newest modification time of a temporary settings file, if one lies there.
    std::optional<std::filesystem::file_time_type> newestTemporary() const;

private:
    SettingsFile read(const char* devicePath) const;
    std::optional<std::filesystem::path> hostPath(const std::string& devicePath) const;

    std::filesystem::path deviceTree_;
};
