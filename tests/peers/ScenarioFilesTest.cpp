// The stand-ins' scenarios must at least be well-formed, long before a kernel runs them.
#include "scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PeersScenarioFiles, EveryScenarioParses)
{
    const std::filesystem::path folder = PEERS_SCENARIO_DIR;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".scn")
            continue;
        ++files;
        const sim::ScenarioParseResult result = sim::ScenarioParser::parseFile(entry.path());
        for (const sim::ScenarioError& error : result.errors)
            ADD_FAILURE() << error.format();
        EXPECT_FALSE(result.scenario.commands.empty()) << entry.path();
    }
    EXPECT_GT(files, 0) << "no scenarios in " << folder;
}

}  // namespace
