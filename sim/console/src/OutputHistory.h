// Keeps every trace and debug-log line since the console started, for downloading the whole
// run (the live feed and the page hold only the latest few thousand). The lines go to two
// files in a private folder that is removed with the history: a unit that runs for days writes
// tens of megabytes, which memory should not hold. Every line is handed on to `next` (the live
// feed) as well.
#pragma once

#include "console/ConsoleListener.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace unitconsole {

class OutputHistory : public ConsoleListener {
public:
    enum class Stream { Trace, Log };

    explicit OutputHistory(ConsoleListener& next);
    ~OutputHistory() override;
    OutputHistory(const OutputHistory&) = delete;
    OutputHistory& operator=(const OutputHistory&) = delete;

    void traceLine(const std::string& line) override;
    void logLine(const std::string& line) override;
    void sound(const SoundEvent& event) override;
    void touched(TouchKind kind, int x, int y, std::uint64_t unitMs) override;

    // Every line of the stream so far, one per line end; nothing when its file could not be
    // written (no room for the folder), which `why` then says.
    std::optional<std::string> text(Stream stream, std::string& why);
    std::uint64_t lines(Stream stream) const;

private:
    struct File {
        std::FILE* file = nullptr;
        std::uint64_t lines = 0;
        bool failed = false;
    };
    File& fileOf(Stream stream) { return stream == Stream::Trace ? m_trace : m_log; }
    void append(File& file, const std::string& line);
    void open(File& file, const char* name);

    ConsoleListener& m_next;
    mutable std::mutex m_mutex;
    std::filesystem::path m_folder;
    std::string m_error;
    File m_trace;
    File m_log;
};

}  // namespace unitconsole
