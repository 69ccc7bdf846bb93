/*
 * Times window messages from the sending side and writes the figures to a file. The send and paint
 * runs look up an existing window and time synchronous SendMessage calls, which need no window of
 * their own. The broadcast and post runs first create a driver window, because the sinks find it
 * by title and post their reports to it, and awaitPosts takes those reports from the queue. Exit
 * codes are 0 for success, 3 for no target window, 4 for no driver window and 5 for a failed
 * write.
 */
#include "Driver.h"

#include "BenchMessages.h"
#include "Stats.h"

#include <chrono>
#include <fstream>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

LRESULT CALLBACK driverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND createDriverWindow()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = driverProc;
    wc.lpszClassName = "bench.driver";
    RegisterClass(&wc);
    return CreateWindow("bench.driver", kDriverTitle, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// Takes messages until `count` of `wanted` have arrived (the others are dispatched).
void awaitPosts(UINT wanted, int count, WPARAM* lastWParam = nullptr)
{
    // Only posted messages come back from GetMessage, so the sinks must post their reports; a sent
    // one would go straight to driverProc uncounted. WM_QUIT or an error ends the wait early, with
    // no sign to the caller.
    MSG msg;
    while (count > 0 && GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == wanted) {
            --count;
            if (lastWParam != nullptr)
                *lastWParam = msg.wParam;
        } else {
            DispatchMessage(&msg);
        }
    }
}

bool write(const std::string& out, const std::vector<std::pair<std::string, double>>& figures)
{
    std::ofstream file(out);
    for (const auto& [key, value] : figures)
        file << key << ' ' << value << '\n';
    return static_cast<bool>(file);
}

// The window of that title, top-level or a child at any depth.
HWND findInTree(HWND parent, const std::string& title)
{
    // Depth first: a window's own title is tested before its children, and its children before its
    // next sibling. Text is cut at 127 characters, so a longer title can't match.
    for (HWND w = GetWindow(parent, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        char text[128] = {};
        GetWindowText(w, text, sizeof text);
        if (title == text)
            return w;
        if (HWND inner = findInTree(w, title))
            return inner;
    }
    return nullptr;
}

HWND findAnyWindow(const std::string& title)
{
    if (HWND top = FindWindow(nullptr, title.c_str()))
        return top;
    struct Search {
        const std::string* title;
        HWND found;
    } search{&title, nullptr};
    EnumWindows(
        [](HWND top, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            s->found = findInTree(top, *s->title);
            // Returning FALSE on a hit stops the enumeration; going on would let the next
            // top-level window overwrite found with null.
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int runSend(const std::string& title, const std::string& message, unsigned wParam, int count, const std::string& out)
{
    HWND target = FindWindow(nullptr, title.c_str());
    if (target == nullptr)
        return 3;
    // The same string yields the same id in every process, so the command line can carry a name
    // instead of a number.
    const UINT id = RegisterWindowMessage(message.c_str());
    for (int i = 0; i < count / 10 + 10; ++i)  // warm-up
        SendMessage(target, id, wParam, 0);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        SendMessage(target, id, wParam, 0);
        times.push_back(microsSince(start));
    }
    return write(out, {{"median_us", percentile(times, 0.5)}, {"p99_us", percentile(times, 0.99)}}) ? 0 : 5;
}

int runBroadcast(int sinks, int rounds, const std::string& out)
{
    if (createDriverWindow() == nullptr)
        return 4;
    std::vector<double> notifyTimes, sendTimes;
    for (int r = 0; r < rounds + 1; ++r) {
        auto start = Clock::now();
        SendNotifyMessage(HWND_BROADCAST, kPing, 0, 0);
        // Waiting for one report per sink process makes the notify figure cover full delivery,
        // since SendNotifyMessage doesn't wait for other threads' windows.
        awaitPosts(kRoundDone, sinks);
        const double notify = microsSince(start);
        start = Clock::now();
        SendMessage(HWND_BROADCAST, kPing, 0, 0);
        const double send = microsSince(start);
        // SendMessage has already waited for the windows, so this stays outside the timing. It
        // drains the round's reports, which would otherwise satisfy the next round's wait too
        // soon.
        awaitPosts(kRoundDone, sinks);
        if (r > 0) {  // the first round warms up
            notifyTimes.push_back(notify);
            sendTimes.push_back(send);
        }
    }
    return write(out, {{"notify_us", percentile(notifyTimes, 0.5)}, {"send_us", percentile(sendTimes, 0.5)}}) ? 0 : 5;
}

int runPost(int count, const std::string& out)
{
    if (createDriverWindow() == nullptr)
        return 4;
    HWND sink = FindWindow(nullptr, "bench.sink.0.0");
    if (sink == nullptr)
        return 3;
    // At most four batches in flight, so the receiver's queue stays short.
    const int batches = count / kPostBatch;
    const auto start = Clock::now();
    int acked = 0;
    for (int b = 0; b < batches; ++b) {
        for (int i = 0; i < kPostBatch; ++i)
            PostMessage(sink, kPosted, 0, 0);
        // At b = 4 with nothing acknowledged, the fifth batch is already posted; one ack is taken,
        // leaving four outstanding.
        if (b - acked >= 4) {
            awaitPosts(kPostAck, 1);
            ++acked;
        }
    }
    awaitPosts(kPostAck, batches - acked);
    const double seconds = microsSince(start) / 1e6;
    // The rate counts whole batches: a count of 1000 gives 3 batches, so 768 messages.
    return write(out, {{"per_second", batches * kPostBatch / seconds}}) ? 0 : 5;
}

int runPaint(const std::string& title, int count, const std::string& out)
{
    HWND target = findAnyWindow(title);
    if (target == nullptr)
        return 3;
    std::vector<double> paints, nulls;
    // A count of 1000 runs 1100 rounds and discards the first 100.
    for (int i = 0; i < count + count / 10; ++i) {
        auto start = Clock::now();
        // Marks the whole client area for repaint, so that each WM_PAINT sent below has a full
        // area to draw.
        InvalidateRect(target, nullptr, FALSE);
        SendMessage(target, WM_PAINT, 0, 0);
        const double paint = microsSince(start);
        start = Clock::now();
        SendMessage(target, WM_NULL, 0, 0);
        const double null = microsSince(start);
        if (i >= count / 10) {
            paints.push_back(paint);
            nulls.push_back(null);
        }
    }
    return write(out, {{"paint_us", percentile(paints, 0.5)}, {"null_us", percentile(nulls, 0.5)}}) ? 0 : 5;
}

}  // namespace bench
