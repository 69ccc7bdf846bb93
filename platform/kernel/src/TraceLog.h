// The unit's trace (one line per event, fixed format) and debug log (program output), both
// stamped with unit time, sent to the host's sinks and optionally echoed to stderr.
#pragma once

#include "kernel/KernelConfig.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace unitkernel {

class TraceLog {
public:
    explicit TraceLog(const KernelConfig& config);

    void trace(std::uint64_t unitMs, const std::string& event);
    // One line of a program's output (no newline inside).
    void log(std::uint64_t unitMs, const std::string& exe, std::string_view text);
    // Splits text into lines (CR LF or LF; a trailing CR is dropped) and logs each.
    void logText(std::uint64_t unitMs, const std::string& exe, std::string_view text);

    std::size_t mark() const { return m_base + m_lines.size(); }
    std::vector<std::string> since(std::size_t mark) const;

    // "title" with quotes and backslashes escaped, control characters as \xNN.
    static std::string quote(std::string_view text);
    // "<unit ms, right-aligned in 8 columns>"
    static std::string stamp(std::uint64_t unitMs);

private:
    const KernelConfig& m_config;
    std::deque<std::string> m_lines;
    std::size_t m_base = 0;
};

}  // namespace unitkernel
