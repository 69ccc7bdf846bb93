/*
 * Stamps each line with unit time and hands it to stderr and the host's sink as configured. Only
 * trace lines are kept as well, at most traceKeep of them; m_base counts those dropped from the
 * front, so a mark stays a valid position after trimming.
 */
#include "TraceLog.h"

#include <cstdio>

namespace unitkernel {

TraceLog::TraceLog(const KernelConfig& config) : m_config(config) {}

std::string TraceLog::stamp(std::uint64_t unitMs)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8llu", static_cast<unsigned long long>(unitMs));
    return buf;
}

std::string TraceLog::quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up do not count as control characters and pass
        // unchanged.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

void TraceLog::trace(std::uint64_t unitMs, const std::string& event)
{
    std::string line = stamp(unitMs) + " " + event;
    if (m_config.echoTrace)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (m_config.traceSink)
        m_config.traceSink(line);
    // Moved last, since the echo and the sink still read the line.
    m_lines.push_back(std::move(line));
    while (m_lines.size() > m_config.traceKeep && !m_lines.empty()) {
        m_lines.pop_front();
        ++m_base;
    }
}

void TraceLog::log(std::uint64_t unitMs, const std::string& exe, std::string_view text)
{
    std::string line = stamp(unitMs) + " " + exe + " ";
    line.append(text);
    if (m_config.echoLog)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (m_config.logSink)
        m_config.logSink(line);
}

void TraceLog::logText(std::uint64_t unitMs, const std::string& exe, std::string_view text)
{
    // A newline at the very end adds no empty line, but one in the middle does: "a\n\nb\n" logs
    // "a", "" and "b".
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        log(unitMs, exe, line);
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
}

std::vector<std::string> TraceLog::since(std::size_t mark) const
{
    std::vector<std::string> out;
    // With 100 lines dropped, mark 130 starts at index 30; mark 40 starts at the oldest line kept.
    std::size_t start = mark < m_base ? 0 : mark - m_base;
    for (std::size_t i = start; i < m_lines.size(); ++i)
        out.push_back(m_lines[i]);
    return out;
}

}  // namespace unitkernel
