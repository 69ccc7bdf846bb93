/*
 * Decodes little-endian values from a byte span. The getters reach the bytes through take, which
 * alone moves the position, and larger values build on smaller ones: getI32 on getU32, and
 * strings, byte runs and lists on a getU32 count. The first failure is latched by fail and take
 * then refuses further reads, so the reason kept is that of the first bad value.
 */
#include "protocol/WireReader.h"

#include "protocol/Limits.h"

#include <cstring>

namespace protocol {

bool WireReader::fail(const char* why)
{
    if (!m_failed) {
        m_failed = true;
        m_failure = why;
    }
    return false;
}

bool WireReader::take(std::size_t n, const std::uint8_t*& p)
{
    if (m_failed)
        return false;
    // m_pos never passes the size, so the subtraction cannot wrap, whereas m_pos + n could. With
    // 10 bytes, position 8 and n = 4, the test 2 < 4 fails the read and the position stays at 8.
    if (m_in.size() - m_pos < n)
        return fail("truncated");
    p = m_in.data() + m_pos;
    m_pos += n;
    return true;
}

bool WireReader::getU8(std::uint8_t& v, std::uint32_t)
{
    const std::uint8_t* p = nullptr;
    if (!take(1, p))
        return false;
    v = p[0];
    return true;
}

bool WireReader::getU16(std::uint16_t& v, std::uint32_t)
{
    const std::uint8_t* p = nullptr;
    if (!take(2, p))
        return false;
    v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool WireReader::getU32(std::uint32_t& v, std::uint32_t)
{
    const std::uint8_t* p = nullptr;
    if (!take(4, p))
        return false;
    v = 0;
    // From the top byte down: 2C 01 00 00 gives 0x12C, or 300.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return true;
}

bool WireReader::getI32(std::int32_t& v, std::uint32_t)
{
    std::uint32_t u = 0;
    if (!getU32(u))
        return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool WireReader::getU64(std::uint64_t& v, std::uint32_t)
{
    const std::uint8_t* p = nullptr;
    if (!take(8, p))
        return false;
    v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return true;
}

bool WireReader::getI64(std::int64_t& v, std::uint32_t)
{
    std::uint64_t u = 0;
    if (!getU64(u))
        return false;
    v = static_cast<std::int64_t>(u);
    return true;
}

bool WireReader::getBool(bool& v, std::uint32_t)
{
    std::uint8_t b = 0;
    if (!getU8(b))
        return false;
    if (b > 1)
        return fail("flag is neither 0 nor 1");
    v = b == 1;
    return true;
}

bool WireReader::getEnum(std::uint32_t& v, std::uint32_t maxValue)
{
    if (!getU32(v))
        return false;
    // v already holds the rejected value here, so callers must go by the result.
    if (v > maxValue)
        return fail("value out of range");
    return true;
}

bool WireReader::getStr(std::string& v, std::uint32_t maxBytes)
{
    std::uint32_t n = 0;
    if (!getU32(n))
        return false;
    // Tested ahead of take, so an overlong string is reported as such even when the payload is
    // also cut short.
    if (n > maxBytes)
        return fail("string too long");
    const std::uint8_t* p = nullptr;
    if (!take(n, p))
        return false;
    // An embedded NUL would cut the text short wherever it is later used as a C string.
    if (n != 0 && std::memchr(p, 0, n) != nullptr)
        return fail("string contains NUL");
    v.assign(reinterpret_cast<const char*>(p), n);
    return true;
}

bool WireReader::getBytes(std::vector<std::uint8_t>& v, std::uint32_t maxBytes)
{
    std::uint32_t n = 0;
    if (!getU32(n))
        return false;
    if (n > maxBytes)
        return fail("data too long");
    const std::uint8_t* p = nullptr;
    if (!take(n, p))
        return false;
    v.assign(p, p + n);
    return true;
}

bool WireReader::getU64List(std::vector<std::uint64_t>& v, std::uint32_t maxCount)
{
    std::uint32_t n = 0;
    if (!getU32(n))
        return false;
    if (n > maxCount)
        return fail("too many values");
    // Check the whole run is present before allocating for it.
    if ((m_in.size() - m_pos) / 8 < n)
        return fail("truncated");
    v.resize(n);
    // The results can go unchecked because the run was measured above.
    for (std::uint32_t i = 0; i < n; ++i)
        getU64(v[i]);
    return !m_failed;
}

bool WireReader::getStrList(std::vector<std::string>& v, std::uint32_t maxCount)
{
    std::uint32_t n = 0;
    if (!getU32(n))
        return false;
    if (n > maxCount)
        return fail("too many values");
    // Each string needs at least its 4-byte length, so 8 bytes left cannot hold 3 strings. This
    // bounds the resize; the text of each string is still checked in getStr.
    if ((m_in.size() - m_pos) / 4 < n)
        return fail("truncated");
    v.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!getStr(v[i], kMaxName))
            return false;
    }
    return true;
}

}  // namespace protocol
