// A unit program for the kernel tests: the command line names a scenario and its arguments.
// Everything the scenarios observe goes to the debug log (OutputDebugString), which the tests
// read back.
#include "Recorder.h"
#include "Scenarios.h"

#include <ce/windows.h>

#include <sstream>
#include <string>
#include <vector>

int main()
{
    std::istringstream in(GetCommandLine());
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty()) {
        testclient::log("no scenario");
        return 2;
    }
    std::string scenario = words.front();
    words.erase(words.begin());
    return testclient::runScenario(scenario, words);
}
