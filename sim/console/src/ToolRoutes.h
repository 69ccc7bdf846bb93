// The console's calls beyond the live view:
//   GET  /api/trace.txt, /api/log.txt   every trace / debug-log line since the console started
//   GET  /api/clock                     {ok, pace, uptimeMs, clock, message}
//   POST /api/clock                     body: pause | real | x10 | fast | step | until HH:MM
//   POST /api/replay?at=MS&name=FILE    body: a scenario; the unit replayed up to MS (or the end)
//   POST /api/continue?at=MS&name=FILE  the same, then the replayed unit goes on as the live one
// ApiHandler hands them over after its own checks (Host, Origin, method of the page).
#pragma once

#include "BackendWorkers.h"
#include "HttpTypes.h"
#include "OutputHistory.h"
#include "console/ConsoleBackend.h"

#include <functional>
#include <string_view>

namespace unitconsole {

class ToolRoutes {
public:
    using Reply = std::function<void(HttpResponse&&)>;
    // As much as any request body may hold (a recording of an hour of tapping fits).
    static constexpr std::size_t kMaxScenario = 64 * 1024;

    ToolRoutes(ConsoleBackend& backend, BackendWorkers& workers, OutputHistory& history);

    // True for the paths above.
    static bool handles(std::string_view path);
    void handle(HttpRequest&& request, std::string_view path, Reply reply);

    static std::string clockJson(const ClockStatus& status);
    static std::string replayJson(const ReplayView& view);
    static std::string continueJson(const LiveContinuation& result);
    // The `at` of a replay request: a number of unit ms, "end", or nothing when it is neither.
    static std::optional<std::uint64_t> replayTime(std::string_view query);
    static std::string queryValue(std::string_view query, std::string_view name);

private:
    void download(HttpRequest&& request, OutputHistory::Stream stream, Reply reply);
    void clock(HttpRequest&& request, Reply reply);
    void replay(HttpRequest&& request, Reply reply);
    // The request of /api/replay and /api/continue; nothing (answered already) when it is bad.
    std::optional<ReplayRequest> replayRequest(const HttpRequest& request, const Reply& reply);
    void continueLive(HttpRequest&& request, Reply reply);

    ConsoleBackend& m_backend;
    BackendWorkers& m_workers;
    OutputHistory& m_history;
};

}  // namespace unitconsole
