/*
 * Sends one line to a running console and turns the answer into printed text and a process exit
 * code. The shorter overloads fill in an empty token or the standard streams and end in the last
 * one, which does the work. Results go to the output stream and every failure to the error stream,
 * so scripts can separate them.
 */
#include "console/RunCtl.h"

#include "CtlClient.h"

#include <iostream>

namespace unitconsole {

int RunCtl(const std::string& host, int port, const std::string& line)
{
    return RunCtl(host, port, line, std::string{}, std::cout, std::cerr);
}

int RunCtl(const std::string& host, int port, const std::string& line, std::ostream& out, std::ostream& err)
{
    return RunCtl(host, port, line, std::string{}, out, err);
}

int RunCtl(const std::string& host, int port, const std::string& line, const std::string& token)
{
    return RunCtl(host, port, line, token, std::cout, std::cerr);
}

int RunCtl(const std::string& host, int port, const std::string& line, const std::string& token, std::ostream& out,
           std::ostream& err)
{
    const CtlClient::Answer answer = CtlClient(host, port, token).runLine(line);
    constexpr int kDone = 0;
    constexpr int kFailed = 1;
    constexpr int kCannotRun = 2;
    // Checked before the status, since without a connection there is no answer from the unit to
    // judge.
    if (!answer.reached) {
        err << "unit ctl: " << answer.message << "\n";
        return kCannotRun;
    }
    if (answer.status == "ok") {
        // A result wins over a message, and "ok" is printed when both are empty, so success always
        // leaves a line.
        if (!answer.result.empty())
            out << answer.result << "\n";
        else
            out << (answer.message.empty() ? "ok" : answer.message) << "\n";
        return kDone;
    }
    if (answer.status == "failed") {
        err << "failed: " << answer.message << "\n";
        return kFailed;
    }
    if (answer.status == "invalid") {
        err << "invalid line: " << answer.message << "\n";
        return kCannotRun;
    }
    // Any status not known here counts as "cannot run" (2), never as success.
    err << "error: " << answer.message << "\n";
    return kCannotRun;
}

}  // namespace unitconsole
