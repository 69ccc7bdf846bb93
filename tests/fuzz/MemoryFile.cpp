#include "MemoryFile.h"

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size)
{
    // fmemopen refuses a buffer of size 0; /dev/null is the empty file.
    m_file = size != 0 ? fmemopen(m_bytes.data(), m_bytes.size(), "rb") : std::fopen("/dev/null", "rb");
}

MemoryFile::~MemoryFile()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}
