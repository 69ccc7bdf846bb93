// The message figures: a cross-process send to Wardkeep, broadcast fan-out, post throughput,
// and the home screen's repaint, each measured by bench_client inside a unit on the real clock,
// as the unit runs behind the console.
#pragma once

#include "Figures.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

struct MessageFigures {
    // spinWaitUs: KernelConfig::spinWaitUs (-1: the kernel chooses, 0: nobody spins).
    static std::optional<Figures> send(const std::filesystem::path& root, int count, int spinWaitUs, std::string& error);
    static std::optional<Figures> broadcast(const std::filesystem::path& root, int windows, int rounds,
                                            std::string& error);
    static std::optional<Figures> post(const std::filesystem::path& root, int count, int spinWaitUs, std::string& error);
    static std::optional<Figures> paint(const std::filesystem::path& root, int count, int spinWaitUs,
                                        std::string& error);
};

}  // namespace bench
