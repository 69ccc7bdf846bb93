// The tests' own debug log: the lines the file API writes are collected so tests can check them.
#include "TestDebugLog.h"

#include <ce/unit_paths.h>

#include <mutex>

namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
}  // namespace

void UnitDebugLog(const char* text)
{
    std::lock_guard lock(g_mutex);
    g_lines.emplace_back(text ? text : "");
}

std::vector<std::string> TakeDebugLog()
{
    std::lock_guard lock(g_mutex);
    std::vector<std::string> lines;
    lines.swap(g_lines);
    return lines;
}
