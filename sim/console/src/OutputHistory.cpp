/*
 * Writes each trace and log line to its own temporary file, then hands it to the next listener,
 * while sounds and touches are passed on without being stored. The constructor makes the folder
 * and both files, and a failure there only turns storing off: lines still reach the next listener.
 * One mutex covers the files, their counters and the error text, so a download sees whole lines
 * and writers wait while it reads.
 */
#include "OutputHistory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace unitconsole {

namespace {

std::filesystem::path makePrivateFolder(std::string& error)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "unit-console-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer rather than the string's c_str().
    if (::mkdtemp(name.data()) == nullptr) {
        error = "cannot make a folder for the run's trace in " + base.string() + ": " + std::strerror(errno);
        return {};
    }
    return std::filesystem::path(name.data());
}

}  // namespace

OutputHistory::OutputHistory(ConsoleListener& next) : m_next(next)
{
    m_folder = makePrivateFolder(m_error);
    // Both file pointers stay null here, which append() takes as "drop the line" and text()
    // answers with m_error.
    if (m_folder.empty())
        return;
    open(m_trace, "trace.txt");
    open(m_log, "log.txt");
}

OutputHistory::~OutputHistory()
{
    for (File* f : {&m_trace, &m_log}) {
        if (f->file != nullptr)
            std::fclose(f->file);
    }
    // The files are closed first, then the folder goes. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

void OutputHistory::open(File& file, const char* name)
{
    // Read back as well as written: "w+" lets text() read what the stream has buffered after a flush.
    file.file = std::fopen((m_folder / name).c_str(), "w+");
    if (file.file == nullptr) {
        file.failed = true;
        m_error = "cannot write " + (m_folder / name).string() + ": " + std::strerror(errno);
    }
}

void OutputHistory::append(File& file, const std::string& line)
{
    // A failure is final for that file: later lines are dropped and its count stands still, while
    // the other file carries on.
    if (file.failed || file.file == nullptr)
        return;
    if (std::fwrite(line.data(), 1, line.size(), file.file) != line.size() || std::fputc('\n', file.file) == EOF) {
        // A full disk stops the history, never the unit: the download then says so.
        file.failed = true;
        m_error = "the run's trace could not be written on (the disk may be full)";
        return;
    }
    ++file.lines;
}

void OutputHistory::traceLine(const std::string& line)
{
    {
        // The lock ends before the line is handed on, so a slow listener holds up neither a
        // download nor other writers.
        std::lock_guard lock(m_mutex);
        append(m_trace, line);
    }
    m_next.traceLine(line);
}

void OutputHistory::logLine(const std::string& line)
{
    {
        std::lock_guard lock(m_mutex);
        append(m_log, line);
    }
    m_next.logLine(line);
}

void OutputHistory::sound(const SoundEvent& event) { m_next.sound(event); }

// Touch stamps are not kept in the history: they only pass on to the page (record mode).
void OutputHistory::touched(TouchKind kind, int x, int y, std::uint64_t unitMs) { m_next.touched(kind, x, y, unitMs); }

std::optional<std::string> OutputHistory::text(Stream stream, std::string& why)
{
    std::lock_guard lock(m_mutex);
    File& f = fileOf(stream);
    if (f.file == nullptr || f.failed) {
        why = m_error.empty() ? "the run's lines are not kept" : m_error;
        return std::nullopt;
    }
    std::fflush(f.file);
    // The position is at the end of the file between calls, so after the flush ftell gives the
    // size to read.
    const long end = std::ftell(f.file);
    std::string out(end > 0 ? static_cast<std::size_t>(end) : 0, '\0');
    std::rewind(f.file);
    const std::size_t got = std::fread(out.data(), 1, out.size(), f.file);
    out.resize(got);
    // A stream opened for update needs a repositioning between a read and the next write, and the
    // next line must land at the end.
    std::fseek(f.file, 0, SEEK_END);
    return out;
}

std::uint64_t OutputHistory::lines(Stream stream) const
{
    std::lock_guard lock(m_mutex);
    return (stream == Stream::Trace ? m_trace : m_log).lines;
}

}  // namespace unitconsole
