// `expect screen "FILE.png" [X Y W H] [tolerance N]` on a picture of the screen: the screen (or
// the rectangle) against the golden PNG. A check that does not hold writes the actual picture
// and, when the sizes agree, the difference picture, and names the count and the bounding box
// of the differing pixels; with --update-golden it writes the golden anew instead and holds.
#pragma once

#include "runner/GoldenRun.h"
#include "runner/LineResult.h"
#include "scenario/CheckCommands.h"

#include <unitgraphics/Surface.h>

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

class GoldenCheck {
public:
    // `scenarioFile`: relative goldens resolve from its folder (none: from the current folder).
    // `run`: where pictures and goldens go; none (a line from the console or `unit ctl`):
    // compare only.
    GoldenCheck(const gfx::Surface& screen, std::optional<std::filesystem::path> scenarioFile, GoldenRun* run)
        : screen_(screen), scenarioFile_(std::move(scenarioFile)), run_(run)
    {
    }

    LineResult run(const cmd::ExpectScreen& c);

    // The golden's path as the check reads it.
    std::filesystem::path goldenPath(const std::string& golden) const;

private:
    // The golden as read: its size from the file's header, and its pixels when that size is
    // `width` x `height`; `problem` says why there is none (missing, no file, no PNG).
    struct Golden {
        int width = 0;
        int height = 0;
        gfx::Surface picture;
        std::string problem;
    };
    static Golden load(const std::filesystem::path& path, int width, int height);
    // The part of the screen the check compares; empty with `error` set when it is off the screen.
    gfx::Surface actualPart(const cmd::ExpectScreen& c, std::string& error) const;
    // Why the actual picture does not match the golden; empty when it matches.
    static std::string mismatch(const gfx::Surface& actual, const Golden& golden, const std::filesystem::path& path,
                                const cmd::ExpectScreen& c);
    LineResult update(const cmd::ExpectScreen& c, const std::filesystem::path& path, const gfx::Surface& actual);
    // Writes the pictures of a failure and says where they are.
    std::string writePictures(const std::filesystem::path& path, const gfx::Surface& actual, const Golden& golden);
    std::string where(int line) const;

    const gfx::Surface& screen_;
    std::optional<std::filesystem::path> scenarioFile_;
    GoldenRun* run_;
};

}  // namespace sim
