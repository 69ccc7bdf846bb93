// Appends protocol values (little-endian integers, length-prefixed strings and byte runs) to a
// frame buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// Holds nothing but a reference to the caller's buffer, which must outlive the writer; values land
// behind whatever the buffer already contains.
class WireWriter {
public:
    explicit WireWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void putU8(std::uint8_t v) { m_out.push_back(v); }
    void putU16(std::uint16_t v);
    void putU32(std::uint32_t v);
    // The cast keeps the bit pattern: -1 goes out as FF FF FF FF, and getI32 casts it back.
    void putI32(std::int32_t v) { putU32(static_cast<std::uint32_t>(v)); }
    void putU64(std::uint64_t v);
    void putI64(std::int64_t v) { putU64(static_cast<std::uint64_t>(v)); }
    // Exactly 0 or 1, since getBool rejects other bytes.
    void putBool(bool v) { putU8(v ? 1 : 0); }
    void putEnum(std::uint32_t v) { putU32(v); }
    void putStr(std::string_view v);
    void putBytes(const std::vector<std::uint8_t>& v);
    void putU64List(const std::vector<std::uint64_t>& v);
    void putStrList(const std::vector<std::string>& v);

private:
    std::vector<std::uint8_t>& m_out;
};

}  // namespace protocol
