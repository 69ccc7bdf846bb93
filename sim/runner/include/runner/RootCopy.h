// A fresh copy of a unit root in a temporary folder, for one scenario: the scenario's set-up
// and whatever the unit writes while it runs never reach the original. Symbolic links are copied
// as links, so the relative card links ("../cards/sd") reach the copy's own cards. The lock and
// port files of the original are not copied, nor named pipes, sockets and device nodes (reading
// one could wait for ever): each skipped one is a warning. The folder is removed when the copy goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class RootCopy {
public:
    // Nothing, with `error` saying why, when the copy cannot be made (nothing is left behind).
    static std::optional<RootCopy> make(const std::filesystem::path& original, std::string& error);

    RootCopy(RootCopy&& other) noexcept;
    RootCopy& operator=(RootCopy&& other) noexcept;
    RootCopy(const RootCopy&) = delete;
    RootCopy& operator=(const RootCopy&) = delete;
    ~RootCopy();

    // The copy's root folder.
    const std::filesystem::path& root() const { return root_; }
    // One line per special file left out ("skipped PATH: a named pipe, not a file").
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    RootCopy(std::filesystem::path folder, std::filesystem::path root)
        : folder_(std::move(folder)), root_(std::move(root))
    {
    }
    static std::filesystem::path temporaryBase();
    // Copies one entry of the original (a folder with all it holds); false with `error`.
    bool copyEntry(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
    void remove();

    std::filesystem::path folder_;  // the temporary folder that holds the copy
    std::filesystem::path root_;
    std::vector<std::string> warnings_;
};

}  // namespace sim
