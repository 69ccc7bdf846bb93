// Reads protocol values from a received payload. Every getter checks the bounds of the buffer
// and of the value (string length, count, enum range) and returns false on any violation, after
// which the reader stays failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace protocol {

class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> in) : m_in(in) {}

    bool getU8(std::uint8_t& v, std::uint32_t limit = 0);
    bool getU16(std::uint16_t& v, std::uint32_t limit = 0);
    bool getU32(std::uint32_t& v, std::uint32_t limit = 0);
    bool getI32(std::int32_t& v, std::uint32_t limit = 0);
    bool getU64(std::uint64_t& v, std::uint32_t limit = 0);
    bool getI64(std::int64_t& v, std::uint32_t limit = 0);
    bool getBool(bool& v, std::uint32_t limit = 0);
    bool getEnum(std::uint32_t& v, std::uint32_t maxValue);
    bool getStr(std::string& v, std::uint32_t maxBytes);
    bool getBytes(std::vector<std::uint8_t>& v, std::uint32_t maxBytes);
    bool getU64List(std::vector<std::uint64_t>& v, std::uint32_t maxCount);
    bool getStrList(std::vector<std::string>& v, std::uint32_t maxCount);

    bool atEnd() const { return !m_failed && m_pos == m_in.size(); }
    bool failed() const { return m_failed; }
    // What was wrong with the first value that failed.
    const char* failure() const { return m_failure; }

private:
    bool take(std::size_t n, const std::uint8_t*& p);
    bool fail(const char* why);

    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_failed = false;
    const char* m_failure = "";
};

}  // namespace protocol
