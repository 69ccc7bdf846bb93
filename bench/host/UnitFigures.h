// The whole-unit figures: touch to launch, the virtual clock's speed, the footprint after boot
// and after a long run, and the CPU an idle unit uses on the real clock.
#pragma once

#include "Figures.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

struct UnitFigures {
    // From a tap on the DMB button to the DMB stand-in's window: unit ms (virtual clock) and
    // wall ms (real clock).
    static std::optional<Figures> launch(const std::filesystem::path& root, std::string& error);
    // Wall time of boot plus `minutes` of unit time on the virtual clock.
    static std::optional<Figures> clockSpeed(const std::filesystem::path& root, int minutes, std::string& error);
    // Resident memory and descriptors of Homedeck, Wardkeep and the kernel after boot and after
    // `hours` of unit time.
    static std::optional<Figures> footprint(const std::filesystem::path& root, int hours, std::string& error);
    // Percent of one core the idle unit (kernel and every program) uses over `seconds`;
    // spinWaitUs as for the message figures (-1: the kernel chooses).
    static std::optional<Figures> idle(const std::filesystem::path& root, int seconds, int spinWaitUs,
                                       std::string& error);
};

}  // namespace bench
