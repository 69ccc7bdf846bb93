// The fuzz input as an opened C file stream, for parsers that read from a FILE*.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* Get() const { return m_file; }

private:
    // fmemopen reads from this copy; an empty input is an empty file.
    std::vector<std::uint8_t> m_bytes;
    std::FILE* m_file = nullptr;
};
