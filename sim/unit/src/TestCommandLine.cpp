/*
 * Builds the request for `unit test` from the parsed command line. The plain arguments come first,
 * because the general parser leaves "-j" among them; then the options are read, and last the ones
 * that name files and folders. The first problem fills `error` and ends the reading with nothing
 * returned. The shard and filter texts are passed on unread.
 */
#include "unitcli/TestCommandLine.h"

#include "scenario/NumberText.h"
#include "unitcli/ScenarioLimitText.h"

#include <system_error>

namespace fs = std::filesystem;

namespace sim {

bool TestCommandLine::readJobs(const std::string& text, TestRequest& request, std::string& error)
{
    const auto number = NumberText::parseInteger(text);
    if (!number || *number < 1 || *number > 1024) {
        error = "-j takes the number of scenarios to run at once (1 to 1024), not \"" + text + "\"";
        return false;
    }
    // `request.jobs` is filled by each spelling, so "-j 4 --jobs 4" is caught here, which the
    // parser's own check for repeated options cannot do.
    if (request.jobs) {
        error = "-j is given twice";
        return false;
    }
    request.jobs = static_cast<unsigned>(*number);
    return true;
}

bool TestCommandLine::readFiles(const ParsedCommandLine& line, TestRequest& request, std::string& error)
{
    if (const auto junit = line.value("junit")) {
        std::error_code ec;
        const fs::path file = *junit;
        // A bare file name has an empty parent, which stands for the current folder. With `ec` the
        // queries below do not throw; a failed one counts as "not a directory".
        const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        if (junit->empty() || !fs::is_directory(folder, ec) || fs::is_directory(file, ec)) {
            error = "--junit: \"" + *junit + "\" is no file that can be written (its folder must exist)";
            return false;
        }
        request.junitFile = file;
    }
    if (const auto shots = line.value("shots")) {
        if (shots->empty()) {
            error = "--shots needs a folder";
            return false;
        }
        request.shotsFolder = fs::path(*shots);
    }
    if (const auto root = line.value("root")) {
        // `UnitCli::test` checks this root before the backend gets the request.
        request.root = fs::path(*root);
    }
    return true;
}

std::optional<TestRequest> TestCommandLine::read(const ParsedCommandLine& line, std::string& error)
{
    TestRequest request;
    for (std::size_t i = 0; i < line.arguments.size(); ++i) {
        const std::string& arg = line.arguments[i];
        if (arg == "-j") {
            if (i + 1 == line.arguments.size()) {
                error = "-j needs a number";
                return std::nullopt;
            }
            // Steps over the number so that it is not taken for a path.
            if (!readJobs(line.arguments[++i], request, error)) {
                return std::nullopt;
            }
        } else if (arg.rfind("-j", 0) == 0 && arg.size() > 2) {
            // For "-j8" the text after the first two characters, "8", is the number.
            if (!readJobs(arg.substr(2), request, error)) {
                return std::nullopt;
            }
        } else {
            request.paths.emplace_back(arg);
        }
    }
    if (const auto jobs = line.value("jobs"); jobs && !readJobs(*jobs, request, error)) {
        return std::nullopt;
    }
    if (request.paths.empty()) {
        error = "give the scenario files or folders to run";
        return std::nullopt;
    }
    if (line.has("keep-going") && line.has("fail-fast")) {
        error = "--keep-going and --fail-fast contradict each other";
        return std::nullopt;
    }
    // `--keep-going` alone only states the default: `failFast` stays false.
    request.failFast = line.has("fail-fast");
    request.updateGolden = line.has("update-golden");
    request.shard = line.value("shard");
    request.filter = line.value("filter");
    if (const auto limit = line.value("scenario-limit")) {
        const auto limits = ScenarioLimitText::parse(*limit, error);
        if (!limits) {
            return std::nullopt;
        }
        request.unitLimitMs = limits->unitMs;
        request.wallLimitMs = limits->wallMs;
    }
    if (const auto limit = line.value("turn-limit")) {
        const auto number = NumberText::parseInteger(*limit);
        // The upper bound of 3600000 fits an int, so the cast below loses nothing.
        if (!number || *number < 0 || *number > 3600 * 1000) {
            error = "--turn-limit must be a number of milliseconds up to an hour, not \"" + *limit + "\"";
            return std::nullopt;
        }
        request.turnLimitMs = static_cast<int>(*number);
    }
    if (!readFiles(line, request, error)) {
        return std::nullopt;
    }
    return request;
}

}  // namespace sim
