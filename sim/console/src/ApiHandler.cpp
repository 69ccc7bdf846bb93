/*
 * Answers the console's HTTP requests. handle() is the way in: it takes a request through the host
 * check, the login by address and the token check, in that order, then picks a route by path and
 * method. Calls that need the backend are handed to BackendWorkers with the request and the reply
 * callback moved into the job; refusals, logins and static pages are answered directly. The jobs
 * also hold `this`, so the handler has to outlive them. Responses built here all come from
 * answer(), which sets the common header fields.
 */
#include "ApiHandler.h"

#include "HungReport.h"
#include "StaticFiles.h"
#include "console/JsonWriter.h"

#include <optional>

namespace unitconsole {

namespace {

constexpr const char* kServerName = "unit-console";

std::string_view pathOf(const HttpRequest& request)
{
    // The result is a view into the request's own text, so it must not be used once the request is
    // gone.
    std::string_view target(request.target().data(), request.target().size());
    const std::size_t query = target.find('?');
    return target.substr(0, query);
}

// The closing slash counts: "/api" alone is looked up as a page and gets its errors as plain text.
bool isApi(std::string_view path) { return path.substr(0, 5) == "/api/"; }

HttpResponse answer(http::status status, std::string body, std::string_view type, const HttpRequest& request)
{
    HttpResponse res{status, request.version()};
    res.set(http::field::server, kServerName);
    res.set(http::field::content_type, toBeast(type));
    // Most answers show the unit at one moment, so nobody may keep a copy; staticFile() replaces
    // this value.
    res.set(http::field::cache_control, "no-store");
    res.keep_alive(request.keep_alive());
    res.body() = std::move(body);
    // Takes Content-Length from the body, so it has to come after the body is set.
    res.prepare_payload();
    return res;
}

HttpResponse jsonAnswer(std::string body, const HttpRequest& request)
{
    return answer(http::status::ok, std::move(body), "application/json", request);
}

const char* statusName(CommandResult::Status status)
{
    switch (status) {
    case CommandResult::Status::Ok: return "ok";
    case CommandResult::Status::Failed: return "failed";
    case CommandResult::Status::Invalid: return "invalid";
    case CommandResult::Status::Error: return "error";
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new status has no case.
    return "error";
}

// The scenario line in a request body: one trailing line end is allowed (curl and shells add
// one); nothing else may break the line, since the backend takes it as one command.
std::optional<std::string> lineOfBody(const std::string& body, std::string& error)
{
    std::string line = body;
    // One '\n' goes, then one '\r': "hardkey 0x78\r\n" becomes "hardkey 0x78", while "a\n\n" keeps
    // a line end and is refused below.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.find_first_of("\r\n") != std::string::npos) {
        error = "send one scenario line per request; this body holds several";
        return std::nullopt;
    }
    if (line.find('\0') != std::string::npos) {
        error = "the scenario line holds a NUL byte";
        return std::nullopt;
    }
    // Blanks alone count as empty. Otherwise the line goes on with its leading and trailing blanks
    // kept.
    if (line.find_first_not_of(" \t") == std::string::npos) {
        error = "the request body is empty: send one scenario line, for example: hardkey 0x78";
        return std::nullopt;
    }
    return line;
}

}  // namespace

ApiHandler::ApiHandler(ConsoleBackend& backend, BackendWorkers& workers, RequestGuard guard, AccessGate gate)
    : m_backend(backend), m_workers(workers), m_guard(std::move(guard)), m_gate(std::move(gate))
{
}

HttpResponse ApiHandler::respond(http::status status, std::string body, std::string_view type, const HttpRequest& request)
{
    return answer(status, std::move(body), type, request);
}

HttpResponse ApiHandler::error(http::status status, const std::string& message, unsigned version, bool json)
{
    // answer() reads only the version and the keep-alive wish from a request, so a bare one serves
    // where a caller has just the version. Such an answer closes the connection.
    HttpRequest request{http::verb::get, "/", version};
    request.keep_alive(false);
    if (!json)
        return answer(status, message + "\n", "text/plain; charset=utf-8", request);
    JsonWriter w;
    w.beginObject().key("ok").value(false).key("status").value("http").key("message").value(message).endObject();
    return answer(status, w.str(), "application/json", request);
}

HttpResponse ApiHandler::error(http::status status, const std::string& message, const HttpRequest& request)
{
    // The other overload turned keep-alive off; the next line restores the client's own wish, so a
    // refused call need not cost the connection. API paths get JSON, others plain text.
    HttpResponse res = error(status, message, request.version(), isApi(pathOf(request)));
    res.keep_alive(request.keep_alive());
    return res;
}

HttpResponse ApiHandler::lineAnswer(const CommandResult& result, const std::string& line, const HttpRequest& request)
{
    JsonWriter w;
    w.beginObject()
        .key("ok").value(result.status == CommandResult::Status::Ok)
        .key("status").value(statusName(result.status))
        .key("result");
    // A missing value is written as null, which keeps it apart from an empty result (""). The two
    // times below follow the same rule, so the members are present in every answer.
    if (result.value)
        w.value(*result.value);
    else
        w.null();
    w.key("message").value(result.message).key("line").value(line);
    w.key("startedMs");
    if (result.startedMs)
        w.value(*result.startedMs);
    else
        w.null();
    w.key("endedMs");
    if (result.endedMs)
        w.value(*result.endedMs);
    else
        w.null();
    w.endObject();
    // A line that cannot be read is a bad request; one that cannot run now conflicts with the
    // unit's state; a check that did not hold is a correct answer, so 200.
    http::status status = http::status::ok;
    // Ok and Failed both keep 200, so a client has to read "ok" or "status" to learn that a check
    // did not hold.
    if (result.status == CommandResult::Status::Invalid)
        status = http::status::bad_request;
    else if (result.status == CommandResult::Status::Error)
        status = http::status::conflict;
    return answer(status, w.str(), "application/json", request);
}

bool ApiHandler::refused(const HttpRequest& request, bool acts, const Reply& reply) const
{
    // The || stops at the first refusal, so the request gets one reply. After true the caller must
    // not reply again. The login by address is not tried here, which is why handle() calls the two
    // checks separately.
    return hostRefused(request, acts, reply) || tokenRefused(request, reply);
}

bool ApiHandler::hostRefused(const HttpRequest& request, bool acts, const Reply& reply) const
{
    // A field the request lacks reads as an empty string. An empty answer from the guard means the
    // request may pass; other text becomes the message of the 403.
    const std::string why = m_guard.refusal(toStd(request[http::field::host]), toStd(request[http::field::origin]), acts);
    if (why.empty())
        return false;
    reply(error(http::status::forbidden, why, request));
    return true;
}

bool ApiHandler::tokenRefused(const HttpRequest& request, const Reply& reply) const
{
    // A missing token and a wrong one both give 403; only the text differs, so that a user with a
    // stale cookie learns that the unit may have been restarted.
    const AccessGate::Presented presented = m_gate.credentials(request);
    if (presented == AccessGate::Presented::RightToken)
        return false;
    reply(error(http::status::forbidden, AccessGate::refusal(presented), request));
    return true;
}

HttpResponse ApiHandler::login(const HttpRequest& request, const std::string& token) const
{
    // The token in the address decides alone: a wrong one is refused even when the request also
    // carries the right cookie.
    if (!m_gate.isToken(token))
        return error(http::status::forbidden, AccessGate::refusal(AccessGate::Presented::WrongToken), request);
    // 303: the browser goes on to the address without the token, which then stays out of its
    // history and bookmarks.
    HttpResponse res = answer(http::status::see_other, "", "text/plain; charset=utf-8", request);
    res.set(http::field::location, AccessGate::withoutToken(toStd(request.target())));
    res.set(http::field::set_cookie, m_gate.setCookie());
    return res;
}

bool ApiHandler::methodIs(const HttpRequest& request, http::verb verb, const Reply& reply)
{
    // HEAD passes wherever GET does; handle() has already arranged for the body to be dropped.
    if (request.method() == verb || (verb == http::verb::get && request.method() == http::verb::head))
        return true;
    const std::string allowed(toStd(http::to_string(verb)));
    // GET on /api/line gives 405 with "/api/line takes POST, not GET" and "Allow: POST".
    HttpResponse res = error(http::status::method_not_allowed,
                             std::string(pathOf(request)) + " takes " + allowed + ", not " +
                                 std::string(toStd(request.method_string())),
                             request);
    res.set(http::field::allow, verb == http::verb::get ? "GET, HEAD" : allowed);
    reply(std::move(res));
    return false;
}

void ApiHandler::handle(HttpRequest&& request, Reply reply)
{
    // Wrapped before the first check, so refusals and redirects to HEAD lose their body too, as do
    // answers sent later by a worker. The length is read before the body is cleared; otherwise it
    // would be 0.
    if (request.method() == http::verb::head) {
        // The same header as for GET, Content-Length included, without the body.
        reply = [send = std::move(reply)](HttpResponse&& res) {
            const std::size_t length = res.body().size();
            res.body().clear();
            res.content_length(length);
            send(std::move(res));
        };
    }
    // Every method but GET and HEAD counts as acting on the unit, which the guard is told so that
    // it can judge the request's origin accordingly.
    const bool acts = request.method() != http::verb::get && request.method() != http::verb::head;
    if (hostRefused(request, acts, reply))
        return;
    // Comes before the token check, because a browser on its first visit has no cookie yet and
    // would be refused there.
    if (const std::optional<std::string> token = AccessGate::loginToken(request)) {
        reply(login(request, *token));
        return;
    }
    if (tokenRefused(request, reply))
        return;
    const std::string_view path = pathOf(request);
    if (path == "/api/line") {
        // methodIs() has already replied when it returns false, so request and reply are moved on
        // only when it returns true. The routes below rely on the same rule.
        if (methodIs(request, http::verb::post, reply))
            runLine(std::move(request), std::move(reply));
    } else if (path == "/api/state") {
        if (methodIs(request, http::verb::get, reply))
            state(std::move(request), std::move(reply));
    } else if (path == "/api/hung") {
        if (methodIs(request, http::verb::get, reply))
            hung(std::move(request), std::move(reply));
    } else if (path == "/api/screenshot.png") {
        if (methodIs(request, http::verb::get, reply))
            screenshot(std::move(request), std::move(reply));
    } else if (path == "/api/cancel") {
        if (methodIs(request, http::verb::post, reply))
            cancel(std::move(request), std::move(reply));
    } else if (path == "/api/reset") {
        if (methodIs(request, http::verb::post, reply))
            reset(std::move(request), std::move(reply));
    } else if (m_tools != nullptr && ToolRoutes::handles(path)) {
        m_tools->handle(std::move(request), path, std::move(reply));
    } else if (isApi(path)) {
        // Must stay behind the known calls and the tool routes: it catches whatever else begins
        // with "/api/", so a mistyped call gets a JSON error and not a page lookup.
        reply(error(http::status::not_found, "no such call: " + std::string(path), request));
    } else if (methodIs(request, http::verb::get, reply)) {
        reply(staticFile(request));
    }
}

void ApiHandler::runLine(HttpRequest&& request, Reply reply)
{
    std::string why;
    std::optional<std::string> line = lineOfBody(request.body(), why);
    // A malformed body is answered here and never takes a place among the queued lines.
    if (!line) {
        reply(error(http::status::bad_request, why, request));
        return;
    }
    // An action, not a query: lines take their turn on the line strand, and the reply waits until
    // the backend has finished this one. The line is echoed back without the line end that
    // lineOfBody() removed.
    m_workers.action([this, request = std::move(request), reply = std::move(reply), line = std::move(*line)] {
        reply(lineAnswer(m_backend.runLine(line), line, request));
    });
}

void ApiHandler::state(HttpRequest&& request, Reply reply)
{
    // A query does not wait behind the lines, so the state can be read while a long line is still
    // running. The backend's JSON is sent as it is.
    m_workers.query([this, request = std::move(request), reply = std::move(reply)] {
        reply(jsonAnswer(m_backend.stateJson(), request));
    });
}

void ApiHandler::hung(HttpRequest&& request, Reply reply)
{
    m_workers.query([this, request = std::move(request), reply = std::move(reply)] {
        reply(jsonAnswer(HungReport::json(m_backend.hung()), request));
    });
}

void ApiHandler::screenshot(HttpRequest&& request, Reply reply)
{
    m_workers.query([this, request = std::move(request), reply = std::move(reply)] {
        const std::vector<std::uint8_t> png = m_backend.screenshotPng();
        // An empty picture means the screen could not be read. 503 tells the client that a later
        // try may work.
        if (png.empty()) {
            reply(error(http::status::service_unavailable, "the unit's screen cannot be read now", request));
            return;
        }
        // Built from a range, so zero bytes inside the PNG do not cut it short.
        reply(answer(http::status::ok, std::string(png.begin(), png.end()), "image/png", request));
    });
}

// Beside the lines, not behind them: the wait it ends holds the line strand.
void ApiHandler::cancel(HttpRequest&& request, Reply reply)
{
    m_workers.query([this, request = std::move(request), reply = std::move(reply)] {
        // Finding no wait to end is no error: the answer is still 200 with "ok" true, and
        // "cancelled" tells the two cases apart.
        const bool cancelled = m_backend.cancelWait();
        JsonWriter w;
        w.beginObject().key("ok").value(true).key("status").value("ok").key("cancelled").value(cancelled)
            .key("message").value(cancelled ? "the wait was cancelled" : "no wait was running").endObject();
        reply(jsonAnswer(w.str(), request));
    });
}

void ApiHandler::reset(HttpRequest&& request, Reply reply)
{
    // Queued as an action like the lines, so a reset takes its turn among them; the reply goes out
    // once resetUnit() has returned.
    m_workers.action([this, request = std::move(request), reply = std::move(reply)] {
        m_backend.resetUnit();
        reply(jsonAnswer("{\"ok\":true,\"status\":\"ok\",\"message\":\"the unit was reset\"}", request));
    });
}

HttpResponse ApiHandler::staticFile(const HttpRequest& request)
{
    const std::string_view path = pathOf(request);
    const EmbeddedFile* file = StaticFiles::find(path);
    if (file == nullptr)
        return error(http::status::not_found, "no such page: " + std::string(path), request);
    // The size is given explicitly because an embedded file, such as an image, may hold zero
    // bytes.
    std::string body(reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size());
    HttpResponse res = answer(http::status::ok, std::move(body), StaticFiles::contentType(file->path), request);
    // The page is part of the binary: a new build must be seen at the next reload.
    res.set(http::field::cache_control, "no-cache");
    return res;
}

}  // namespace unitconsole
