// What a running unit writes: the kernel trace and the debug log, each line stamped with unit
// time ("<unit ms, 8 columns> ..."). The kernel's sinks feed it on the kernel's thread; checks
// read the lines since their mark, `--trace`/`--log` write them whole, and a watcher (the
// console) may follow them live from any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class UnitOutput {
public:
    using LineWatcher = std::function<void(const std::string&)>;

    // At most `keep` lines of each kind are held (the oldest go first); 0 keeps every line, as
    // a scenario run does for its trace file. A unit that runs for days must not grow forever.
    explicit UnitOutput(std::size_t keep = 0) : keep_(keep) {}

    void addTrace(const std::string& line);
    void addLog(const std::string& line);

    // The index of the next line, for the *Since calls (counted from the first line ever
    // written, so a mark stays valid when old lines are dropped).
    std::size_t traceMark() const;
    std::size_t logMark() const;
    std::vector<std::string> traceSince(std::size_t mark) const;
    std::vector<std::string> logSince(std::size_t mark) const;

    // Replaces the watchers (empty functions: none). Once this has returned, the previous
    // watchers are never called again.
    void watch(LineWatcher trace, LineWatcher log);
    // Also gives every trace line to `echo` (`unit run --trace`), beside the watchers.
    void echoTrace(LineWatcher echo);
    // The watchers and the echo go over to `next`, the output of the unit that goes on from
    // here (the console continuing live from a replay): they are given every line `next` holds
    // so far, then follow it, and are never called by this output again. Neither unit may write
    // while this runs.
    void handOverTo(UnitOutput& next);

private:
    struct Lines {
        std::deque<std::string> lines;
        std::size_t dropped = 0;  // lines that went before the first one held
    };
    void add(Lines& lines, const std::string& line);
    static std::vector<std::string> since(const Lines& lines, std::size_t mark);

    const std::size_t keep_;
    mutable std::mutex linesMutex_;
    Lines trace_;
    Lines log_;
    // Held while a watcher is called, so that watch() can wait for a call in progress.
    std::mutex watcherMutex_;
    LineWatcher traceWatcher_;
    LineWatcher logWatcher_;
    LineWatcher traceEcho_;
};

}  // namespace sim
