// A unit program for the device tests: the first word of the command line names a scenario,
// the rest are its arguments.
#include "ClientLog.h"

#include <ce/windows.h>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace deviceclient {

void log(const std::string& text) { OutputDebugString(text.c_str()); }

// Upper-case digits without padding, such as 0x110. Even a 64-bit value needs just 19 characters
// with prefix and zero, so 24 are enough.
std::string hex(unsigned long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%lX", value);
    return text;
}

}  // namespace deviceclient

int main()
{
    using namespace deviceclient;
    static const std::map<std::string, std::function<int(const Args&)>> scenarios = {
        {"regwrite", registryWrite}, {"regread", registryRead},   {"regbuffers", registryBuffers},
        {"reghandles", registryHandles}, {"regdepth", registryDepth}, {"spawn", spawn},  {"child", child},
        {"devices", deviceCalls},    {"gps", gps},                {"reset", reset},
        {"idle", idle},              {"watch", watchRoot},        {"attributes", attributes},
        {"rearm", rearm},            {"handles", handles},
    };
    // Splits at white space and gives quotes no meaning, so an argument cannot contain a space.
    // "watch 2" runs watchRoot with the one argument "2".
    std::istringstream in(GetCommandLine());
    Args words;
    for (std::string word; in >> word;)
        words.push_back(word);
    // The empty check must come first, as front() needs at least one word.
    if (words.empty() || scenarios.count(words.front()) == 0) {
        log("unknown scenario");
        return 2;
    }
    // Looked up before the erase, after which front() would be the first argument.
    const auto run = scenarios.at(words.front());
    words.erase(words.begin());
    return run(words);
}
