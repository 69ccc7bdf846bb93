// What the `expect screen` checks of one `unit script` run share: whether goldens are written
// anew (--update-golden), the folder failing checks write their pictures into, the picture
// names taken so far, the goldens this run wrote, and the "golden updated: PATH" notices not
// yet printed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct GoldenOptions {
    bool update = false;
    std::filesystem::path pictureFolder = ".";
};

class GoldenRun {
public:
    explicit GoldenRun(GoldenOptions options) : options_(std::move(options)) {}

    bool updating() const { return options_.update; }

    // FOLDER/STEM for the pictures of a failing check against the golden STEM.png; when this
    // run already wrote pictures of that name, FOLDER/STEM.2, FOLDER/STEM.3, ... so that a
    // later failure never hides an earlier one. The caller adds ".actual.png" / ".diff.png".
    std::filesystem::path pictureBase(const std::string& stem);

    // Where in this run the golden was written ("FILE:LINE"), if it was.
    std::optional<std::string> writtenBy(const std::filesystem::path& golden) const;
    // Records that `where` wrote the golden, and queues its notice.
    void written(const std::filesystem::path& golden, const std::string& where);
    // The notices queued since the last call, in order.
    std::vector<std::string> takeNotices();

private:
    GoldenOptions options_;
    std::set<std::string> picturesTaken_;
    std::map<std::string, std::string> written_;  // golden path -> FILE:LINE
    std::vector<std::string> notices_;
};

}  // namespace sim
