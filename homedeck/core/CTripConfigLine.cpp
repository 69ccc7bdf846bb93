#include "core/CTripConfigLine.h"

std::string CTripConfigLine::ReadFirstLine(std::FILE* file)
{
    char buffer[kMaxLine + 1];
    if (std::fgets(buffer, sizeof buffer, file) == nullptr)
        return {};
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::optional<std::string> CTripConfigLine::PlainFileName(std::string_view line)
{
    if (line.empty() || line == "." || line.find("..") != std::string_view::npos)
        return std::nullopt;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?')
            return std::nullopt;
    }
    return std::string(line);
}
