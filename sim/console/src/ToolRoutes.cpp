/*
 * Serves the console's tool requests: downloading the run's trace and log, reading or changing the
 * unit's clock, replaying a scenario and continuing live from one. The method is checked first,
 * then the input, and bad requests are answered at once. The rest is handed to the workers, where
 * the history or backend is asked and the reply is sent. Downloads and clock reads go in as
 * queries; whatever changes the clock or runs a scenario goes in as an action.
 */
#include "ToolRoutes.h"

#include "ApiHandler.h"
#include "console/JsonWriter.h"

#include <charconv>

namespace unitconsole {

namespace {

// The JSON body goes out with a 409 too, so the page can read "message" from it whichever way the
// request ended.
HttpResponse jsonReply(bool ok, std::string body, const HttpRequest& request)
{
    // A refused clock change or replay conflicts with what the unit can do now.
    return ApiHandler::respond(ok ? http::status::ok : http::status::conflict, std::move(body), "application/json",
                               request);
}

// HEAD passes wherever GET does, in line with the Allow values that handle() sends.
bool isMethod(const HttpRequest& request, http::verb verb)
{
    return request.method() == verb || (verb == http::verb::get && request.method() == http::verb::head);
}

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes at the end count as zero bits and their characters become "=". The single
        // byte 0x4D gives n = 0x4D0000, digits 19 and 16, and so "TQ==".
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

void linesArray(JsonWriter& w, const char* name, const std::vector<std::string>& lines)
{
    // Must be called inside an open object, as it writes a key first. An empty list still gives an
    // array, so the page need not test for a missing field.
    w.key(name).beginArray();
    for (const std::string& line : lines)
        w.value(line);
    w.endArray();
}

}  // namespace

ToolRoutes::ToolRoutes(ConsoleBackend& backend, BackendWorkers& workers, OutputHistory& history)
    : m_backend(backend), m_workers(workers), m_history(history)
{
}

bool ToolRoutes::handles(std::string_view path)
{
    return path == "/api/trace.txt" || path == "/api/log.txt" || path == "/api/clock" || path == "/api/replay" ||
           path == "/api/continue";
}

// Expects a path that handles() accepted, because the last branch below takes whatever is left as
// /api/continue. A path added there needs its own branch here and a place in the method check.
void ToolRoutes::handle(HttpRequest&& request, std::string_view path, Reply send)
{
    const bool get = path == "/api/trace.txt" || path == "/api/log.txt";
    const bool post = path == "/api/replay" || path == "/api/continue";
    // The third case is the clock, the one path in neither group, which takes both methods. A POST
    // to /api/trace.txt stops here with 405 and "Allow: GET, HEAD".
    if ((get && !isMethod(request, http::verb::get)) || (post && !isMethod(request, http::verb::post)) ||
        (!get && !post && !isMethod(request, http::verb::get) && !isMethod(request, http::verb::post))) {
        HttpResponse res = ApiHandler::error(http::status::method_not_allowed,
                                             std::string(path) + " takes " + (get ? "GET" : post ? "POST" : "GET or POST") +
                                                 ", not " + std::string(toStd(request.method_string())),
                                             request);
        res.set(http::field::allow, get ? "GET, HEAD" : post ? "POST" : "GET, HEAD, POST");
        send(std::move(res));
        return;
    }
    if (path == "/api/trace.txt")
        download(std::move(request), OutputHistory::Stream::Trace, std::move(send));
    else if (path == "/api/log.txt")
        download(std::move(request), OutputHistory::Stream::Log, std::move(send));
    else if (path == "/api/clock")
        clock(std::move(request), std::move(send));
    else if (path == "/api/replay")
        replay(std::move(request), std::move(send));
    else
        continueLive(std::move(request), std::move(send));
}

void ToolRoutes::download(HttpRequest&& request, OutputHistory::Stream stream, Reply send)
{
    // The request moves into the work because the reply is built from it later, on a worker. The
    // object itself is captured by pointer, so it must outlive any work still queued; the same
    // holds for the other handlers.
    m_workers.query([this, request = std::move(request), stream, send = std::move(send)] {
        std::string why;
        std::optional<std::string> text = m_history.text(stream, why);
        // Nothing is returned when the file could not be opened or written, and the reason goes
        // out with a 503. A run without lines yet is an empty text and downloads normally.
        if (!text) {
            send(ApiHandler::error(http::status::service_unavailable, why, request));
            return;
        }
        HttpResponse res = ApiHandler::respond(http::status::ok, std::move(*text), "text/plain; charset=utf-8", request);
        res.set(http::field::content_disposition, stream == OutputHistory::Stream::Trace
                                                      ? "attachment; filename=\"unit-trace.txt\""
                                                      : "attachment; filename=\"unit-log.txt\"");
        send(std::move(res));
    });
}

std::string ToolRoutes::clockJson(const ClockStatus& status)
{
    JsonWriter w;
    w.beginObject()
        .key("ok").value(status.ok)
        .key("message").value(status.message)
        .key("pace").value(status.pace)
        .key("uptimeMs").value(status.uptimeMs)
        .key("clock").value(status.clock)
        .endObject();
    return w.str();
}

void ToolRoutes::clock(HttpRequest&& request, Reply send)
{
    const bool change = request.method() == http::verb::post;
    std::string body = change ? request.body() : std::string();
    // Trailing line ends and spaces go, so "pause\n", as a command-line tool may send it, reaches
    // the backend as "pause".
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' '))
        body.pop_back();
    // An empty text is what a read hands to unitClock() below, so an empty POST is refused here
    // rather than passing for one.
    if (change && body.empty()) {
        send(ApiHandler::error(http::status::bad_request,
                               "say what the clock should do: pause, real, x10, fast, step or until HH:MM", request));
        return;
    }
    auto work = [this, request = std::move(request), send = std::move(send), body = std::move(body)] {
        const ClockStatus status = m_backend.unitClock(body);
        send(jsonReply(status.ok, clockJson(status), request));
    };
    // Reading the clock never waits behind a long line; changing it goes in line with them.
    if (change)
        m_workers.action(std::move(work));
    else
        m_workers.query(std::move(work));
}

// The first pair with the name wins. In "name=a&at=5000" a search for "at" skips seven characters
// and returns "5000". A name without "=" gives the same empty string as a missing one.
std::string ToolRoutes::queryValue(std::string_view query, std::string_view name)
{
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name)
            return eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// A missing, empty or "end" value means the end of the replay; nothing is returned only for a
// value that cannot be read.
std::optional<std::uint64_t> ToolRoutes::replayTime(std::string_view query)
{
    const std::string at = queryValue(query, "at");
    if (at.empty() || at == "end")
        return ReplayRequest::kReplayEnd;
    std::uint64_t ms = 0;
    const auto [end, ec] = std::from_chars(at.data(), at.data() + at.size(), ms);
    // The whole value must be used up: "12x" stops before the x and is refused, as are "-5" and
    // numbers too large for 64 bits.
    if (ec != std::errc() || end != at.data() + at.size())
        return std::nullopt;
    return ms;
}

std::string ToolRoutes::replayJson(const ReplayView& view)
{
    JsonWriter w;
    w.beginObject()
        .key("ok").value(view.ok)
        .key("message").value(view.message)
        .key("atMs").value(view.atMs)
        .key("endMs").value(view.endMs)
        .key("complete").value(view.complete)
        .key("marks").beginArray();
    for (const ReplayMark& m : view.marks)
        w.beginObject().key("line").value(m.line).key("atMs").value(m.atMs).key("text").value(m.text).endObject();
    w.endArray();
    // The picture travels inside the JSON as a data URL that an image element can show directly.
    // An empty string means there is none.
    w.key("png").value(view.png.empty() ? std::string() : "data:image/png;base64," + base64(view.png));
    w.key("state");
    // The state is already JSON and is inserted unescaped, so it must be one well-formed value.
    // Writing null when it is empty keeps the document valid after the key.
    if (view.stateJson.empty())
        w.null();
    else
        w.raw(view.stateJson);
    linesArray(w, "trace", view.trace);
    linesArray(w, "log", view.log);
    w.endObject();
    return w.str();
}

// Shared by replay and continue. When it returns nothing it has already sent the 400 answer, so
// the caller must just return and not reply again.
std::optional<ReplayRequest> ToolRoutes::replayRequest(const HttpRequest& request, const Reply& send)
{
    const std::string_view target = toStd(request.target());
    const std::size_t q = target.find('?');
    const std::string_view query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
    const std::optional<std::uint64_t> at = replayTime(query);
    if (!at) {
        send(ApiHandler::error(http::status::bad_request, "at= takes unit milliseconds or \"end\"", request));
        return std::nullopt;
    }
    if (request.body().empty() || request.body().size() > kMaxScenario) {
        send(ApiHandler::error(http::status::bad_request,
                               request.body().empty() ? "send the scenario to replay as the request body"
                                                      : "the scenario is larger than 64 KB",
                               request));
        return std::nullopt;
    }
    // This is built while the request stays intact, because the caller still needs the request to
    // form its reply.
    ReplayRequest what{queryValue(query, "name"), request.body(), *at};
    if (what.name.empty())
        what.name = "scenario";
    return what;
}

void ToolRoutes::replay(HttpRequest&& request, Reply send)
{
    std::optional<ReplayRequest> what = replayRequest(request, send);
    if (!what)
        return;
    // Replaying is an action, so it waits its turn with the other actions instead of running
    // beside a clock change.
    m_workers.action([this, request = std::move(request), send = std::move(send), what = std::move(*what)] {
        const ReplayView view = m_backend.replay(what);
        send(jsonReply(view.ok, replayJson(view), request));
    });
}

// Unlike a replay's answer, this carries no picture or output lines, only the outcome, the time
// and the scenario.
std::string ToolRoutes::continueJson(const LiveContinuation& result)
{
    JsonWriter w;
    w.beginObject()
        .key("ok").value(result.ok)
        .key("message").value(result.message)
        .key("atMs").value(result.atMs)
        .key("scenario").value(result.scenario)
        .endObject();
    return w.str();
}

void ToolRoutes::continueLive(HttpRequest&& request, Reply send)
{
    std::optional<ReplayRequest> what = replayRequest(request, send);
    if (!what)
        return;
    // Takes the same input as a replay, with the same limits and default name; only the backend
    // call and the shape of the answer differ.
    m_workers.action([this, request = std::move(request), send = std::move(send), what = std::move(*what)] {
        const LiveContinuation result = m_backend.continueLive(what);
        send(jsonReply(result.ok, continueJson(result), request));
    });
}

}  // namespace unitconsole
