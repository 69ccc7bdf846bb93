// Answers the console's HTTP requests (everything but the WebSocket):
//   GET  /, /index.html, /css/..., /js/...   the page
//   POST /api/line          body: one scenario line; answer {ok, status, result, message, line,
//                           startedMs, endedMs}
//   GET  /api/state         the backend's stateJson()
//   GET  /api/hung          the watchdog's findings [{pid, hostPid, exe, window, silentMs}]
//   GET  /api/screenshot.png
//   POST /api/cancel        end a running `wait` early; answer {ok, status, cancelled, message}
//   POST /api/reset         reset the unit
// Every request must first pass the RequestGuard (Host, Origin) and then present the access
// token (AccessGate); a page load with `?token=` gets the cookie and is sent on to the address
// without it. Calls that reach the backend run on its worker threads; the answer is handed to
// `reply` from there. Every refusal says what was wrong, as JSON {ok:false, status:"http", message} under
// /api/ and as plain text elsewhere.
#pragma once

#include "AccessGate.h"
#include "BackendWorkers.h"
#include "HttpTypes.h"
#include "RequestGuard.h"
#include "ToolRoutes.h"
#include "console/ConsoleBackend.h"

#include <functional>
#include <string>

namespace unitconsole {

class ApiHandler {
public:
    using Reply = std::function<void(HttpResponse&&)>;
    // A scenario line is short; a long hex payload of `copydata` still fits many times over.
    static constexpr std::size_t kMaxBody = 64 * 1024;

    ApiHandler(ConsoleBackend& backend, BackendWorkers& workers, RequestGuard guard, AccessGate gate);

    void handle(HttpRequest&& request, Reply reply);
    // The calls beyond the live view (downloads, clock, replay), served after the same checks.
    void setTools(ToolRoutes* tools) { m_tools = tools; }

    // The answer to a request that cannot be served: `message` as JSON for /api/ targets
    // (or when `target` is empty), as text otherwise.
    static HttpResponse error(http::status status, const std::string& message, const HttpRequest& request);
    static HttpResponse error(http::status status, const std::string& message, unsigned version, bool json);
    // An answer of the console (its server name, no caching) with `body` of the given type.
    static HttpResponse respond(http::status status, std::string body, std::string_view type, const HttpRequest& request);
    // The status and JSON answer for the result of a line.
    static HttpResponse lineAnswer(const CommandResult& result, const std::string& line, const HttpRequest& request);
    // True when the guard refuses the request or it does not present the access token; the
    // refusal (403) has then gone to `reply`. `actsOnUnit`: the request changes the unit (a POST,
    // the WebSocket with its touches).
    bool refused(const HttpRequest& request, bool actsOnUnit, const Reply& reply) const;

private:
    bool hostRefused(const HttpRequest& request, bool actsOnUnit, const Reply& reply) const;
    bool tokenRefused(const HttpRequest& request, const Reply& reply) const;
    // The answer to a page load that brings `?token=`: the cookie and the way on, or 403.
    HttpResponse login(const HttpRequest& request, const std::string& token) const;
    void runLine(HttpRequest&& request, Reply reply);
    void state(HttpRequest&& request, Reply reply);
    void hung(HttpRequest&& request, Reply reply);
    void screenshot(HttpRequest&& request, Reply reply);
    void cancel(HttpRequest&& request, Reply reply);
    void reset(HttpRequest&& request, Reply reply);
    static HttpResponse staticFile(const HttpRequest& request);
    static bool methodIs(const HttpRequest& request, http::verb verb, const Reply& reply);

    ConsoleBackend& m_backend;
    BackendWorkers& m_workers;
    RequestGuard m_guard;
    AccessGate m_gate;
    ToolRoutes* m_tools = nullptr;
};

}  // namespace unitconsole
