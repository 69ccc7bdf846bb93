// One search of FindFirstFile: every match, collected when the search started (so that creating
// or deleting files while walking cannot skip or repeat entries), and the next one to report.
#pragma once

#include <ce/winbase.h>

#include <cstddef>
#include <mutex>
#include <vector>

struct FindSearch {
    std::vector<WIN32_FIND_DATA> matches;
    std::size_t next = 0;
    std::mutex lock;  // FindNextFile from two threads on one handle must not tear `next`
};
