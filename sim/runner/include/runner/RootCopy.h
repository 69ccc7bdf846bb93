// A fresh copy of a unit root in a temporary folder, for one scenario: the scenario's set-up
// and whatever the unit writes while it runs never reach the original. Symbolic links are copied
// as links, so the relative card links ("../cards/sd") reach the copy's own cards. The lock and
// port files of the original are not copied. The folder is removed when the copy goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

private:
    RootCopy(std::filesystem::path folder, std::filesystem::path root)
        : folder_(std::move(folder)), root_(std::move(root))
    {
    }
    static std::filesystem::path temporaryBase();
    void remove();

    std::filesystem::path folder_;  // the temporary folder that holds the copy
    std::filesystem::path root_;
};

}  // namespace sim
