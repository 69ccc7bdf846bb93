/*
 * Keeps the unit's trace and log lines in two bounded buffers and passes each new line on to the
 * installed watchers. Readers take a mark, let the unit run, then ask for the lines since that
 * mark. One mutex guards the buffers and another the watchers, and adding a line takes them one
 * after the other. handOverTo moves the watchers to another output after replaying what that one
 * has kept.
 */
#include "runner/UnitOutput.h"

#include <utility>

namespace sim {

void UnitOutput::addTrace(const std::string& line)
{
    {
        const std::lock_guard lock(linesMutex_);
        add(trace_, line);
    }
    // The line lock is already released here, so a slow watcher does not hold up readers of the
    // buffers. The watcher lock stays held during the calls, so watchers cannot be swapped halfway
    // through a line.
    const std::lock_guard lock(watcherMutex_);
    if (traceWatcher_) {
        traceWatcher_(line);
    }
    if (traceEcho_) {
        traceEcho_(line);
    }
}

void UnitOutput::addLog(const std::string& line)
{
    {
        const std::lock_guard lock(linesMutex_);
        add(log_, line);
    }
    const std::lock_guard lock(watcherMutex_);
    if (logWatcher_) {
        logWatcher_(line);
    }
}

std::size_t UnitOutput::traceMark() const
{
    const std::lock_guard lock(linesMutex_);
    // Dropped lines count too, so a mark keeps its meaning when old lines leave the buffer.
    return trace_.dropped + trace_.lines.size();
}

std::size_t UnitOutput::logMark() const
{
    const std::lock_guard lock(linesMutex_);
    return log_.dropped + log_.lines.size();
}

std::vector<std::string> UnitOutput::traceSince(std::size_t mark) const
{
    const std::lock_guard lock(linesMutex_);
    return since(trace_, mark);
}

std::vector<std::string> UnitOutput::logSince(std::size_t mark) const
{
    const std::lock_guard lock(linesMutex_);
    return since(log_, mark);
}

void UnitOutput::watch(LineWatcher trace, LineWatcher log)
{
    const std::lock_guard lock(watcherMutex_);
    traceWatcher_ = std::move(trace);
    logWatcher_ = std::move(log);
}

void UnitOutput::echoTrace(LineWatcher echo)
{
    const std::lock_guard lock(watcherMutex_);
    traceEcho_ = std::move(echo);
}

void UnitOutput::handOverTo(UnitOutput& next)
{
    LineWatcher trace;
    LineWatcher log;
    LineWatcher echo;
    {
        const std::lock_guard lock(watcherMutex_);
        trace = std::exchange(traceWatcher_, {});
        log = std::exchange(logWatcher_, {});
        echo = std::exchange(traceEcho_, {});
    }
    // What led `next` to where it stands comes first, so a watcher has the whole of it.
    for (const std::string& line : next.traceSince(0)) {
        if (trace) {
            trace(line);
        }
        if (echo) {
            echo(line);
        }
    }
    if (log) {
        for (const std::string& line : next.logSince(0)) {
            log(line);
        }
    }
    next.watch(std::move(trace), std::move(log));
    next.echoTrace(std::move(echo));
}

void UnitOutput::add(Lines& lines, const std::string& line)
{
    lines.lines.push_back(line);
    // A limit of 0 keeps every line.
    if (keep_ != 0 && lines.lines.size() > keep_) {
        lines.lines.pop_front();
        ++lines.dropped;
    }
}

std::vector<std::string> UnitOutput::since(const Lines& lines, std::size_t mark)
{
    // With 10 lines dropped, mark 12 starts at index 2; mark 5 points at lines already gone, so
    // reading starts at the oldest one kept.
    const std::size_t first = mark > lines.dropped ? mark - lines.dropped : 0;
    if (first >= lines.lines.size()) {
        return {};
    }
    return {lines.lines.begin() + static_cast<std::ptrdiff_t>(first), lines.lines.end()};
}

}  // namespace sim
