// The benchmark's unit program. Its command line names the part it plays:
//   sink INDEX WINDOWS
//   send TITLE MESSAGE WPARAM COUNT OUT
//   broadcast SINKS ROUNDS OUT
//   post COUNT OUT
//   paint TITLE COUNT OUT
#include "Driver.h"
#include "Sink.h"

#include <ce/windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

int number(const std::vector<std::string>& w, std::size_t i)
{
    return i < w.size() ? std::stoi(w[i]) : 0;
}

}  // namespace

int main()
{
    std::istringstream in(GetCommandLine());
    std::vector<std::string> w;
    for (std::string word; in >> word;)
        w.push_back(word);
    if (w.empty())
        return 2;
    try {
        if (w[0] == "sink" && w.size() == 3)
            return bench::runSink(number(w, 1), number(w, 2));
        if (w[0] == "send" && w.size() == 6)
            return bench::runSend(w[1], w[2], static_cast<unsigned>(number(w, 3)), number(w, 4), w[5]);
        if (w[0] == "broadcast" && w.size() == 4)
            return bench::runBroadcast(number(w, 1), number(w, 2), w[3]);
        if (w[0] == "post" && w.size() == 3)
            return bench::runPost(number(w, 1), w[2]);
        if (w[0] == "paint" && w.size() == 4)
            return bench::runPaint(w[1], number(w, 2), w[3]);
    } catch (const std::exception&) {
        // a malformed number: fall through to the usage code
    }
    OutputDebugString("bench client: unknown command line");
    return 2;
}
