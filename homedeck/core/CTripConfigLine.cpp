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
    if (line.find_first_of("\\/:") != std::string_view::npos)
        return std::nullopt;
    // With no separator the line is one component, so "." and ".." are the only ways up. Names
    // of nothing but dots and blanks count as those too: Windows file systems drop trailing dots
    // and blanks, which turns ".. " into "..".
    if (line.find_first_not_of(". ") == std::string_view::npos)
        return std::nullopt;
    return std::string(line);
}
