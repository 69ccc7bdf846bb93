// An anonymous temporary file holding given bytes, opened for reading from its start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ByteFile {
public:
    explicit ByteFile(const std::vector<std::uint8_t>& bytes);
    explicit ByteFile(const std::string& text);
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    std::FILE* get() const { return m_file; }

private:
    std::FILE* m_file;
};
