// `unit test --junit FILE`: the results as JUnit XML, the form CI systems (GitHub Actions'
// test reporters, GitLab, Jenkins) read:
//
//   <testsuites name="unit test" tests= failures= errors= skipped= time=>
//     <testsuite name="FOLDER" tests= failures= errors= skipped= time=>     one per folder
//       <testcase name="FILE.scn" classname="FOLDER" file="FOLDER/FILE.scn" time="SECONDS">
//         <failure message="..." type="failed">the failing lines with their trace</failure>
//         <error message="..." type="unreadable">what could not be read</error>
//         <skipped message="..."/>
//         <system-out>where its trace, log and pictures are</system-out>
//       </testcase>
//
// The folders come in the order of their first scenario in the suite, the scenarios in the
// suite's order. A failed scenario is a failure, an unreadable one an error.
#pragma once

#include "runner/SuiteResult.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

class JUnitReport {
public:
    static std::string format(const std::vector<SuiteResult>& results);
    static bool write(const std::filesystem::path& file, const std::vector<SuiteResult>& results, std::string& error);

private:
    static std::string testcase(const SuiteResult& result);
};

}  // namespace sim
