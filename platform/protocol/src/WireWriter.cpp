/*
 * Appends values lowest byte first, in the layout WireReader takes apart. Strings, byte runs and
 * lists start with a 32-bit count, and the list writers build on the scalar and string writers.
 */
#include "protocol/WireWriter.h"

namespace protocol {

void WireWriter::putU16(std::uint16_t v)
{
    m_out.push_back(static_cast<std::uint8_t>(v));
    m_out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void WireWriter::putU32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::putU64(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::putStr(std::string_view v)
{
    // The length is in bytes and no terminator follows: "ab" becomes 02 00 00 00 61 62.
    putU32(static_cast<std::uint32_t>(v.size()));
    m_out.insert(m_out.end(), v.begin(), v.end());
}

void WireWriter::putBytes(const std::vector<std::uint8_t>& v)
{
    putU32(static_cast<std::uint32_t>(v.size()));
    m_out.insert(m_out.end(), v.begin(), v.end());
}

void WireWriter::putU64List(const std::vector<std::uint64_t>& v)
{
    putU32(static_cast<std::uint32_t>(v.size()));
    for (std::uint64_t x : v)
        putU64(x);
}

void WireWriter::putStrList(const std::vector<std::string>& v)
{
    // Counts strings, not bytes; each string then brings its own length.
    putU32(static_cast<std::uint32_t>(v.size()));
    for (const std::string& s : v)
        putStr(s);
}

}  // namespace protocol
