/*
 * Builds JSON by appending to one string while tracking only where commas belong. m_firstInLevel
 * holds a flag per open object or array, m_afterKey says that the next value completes a key, and
 * beforeValue() consults both before a key or value is written. Strings pass through
 * appendQuoted(), which escapes them and replaces invalid UTF-8. Nesting is not checked: callers
 * must pair begin and end calls and give each object member a key.
 */
#include "console/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace unitconsole {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points above U+10FFFF count as invalid).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation
    // bytes, so both fall through to the return of 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below inside
    // the text.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Catches what the lead byte cannot show: E0 80 80 is overlong with code 0, and ED A0 80 gives
    // the surrogate 0xD800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void appendEscapedAscii(std::string& out, char c)
{
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", u);
        out += buf;
        return;
    }
    out += c;
}

}  // namespace

void JsonWriter::appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u < 0x80) {
            appendEscapedAscii(out, text[i]);
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for each byte that starts no valid sequence
            // Moves on by one byte only, so a good character after a bad byte survives: C3 41
            // gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
}

std::string JsonWriter::quote(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    appendQuoted(out, text);
    return out;
}

void JsonWriter::beforeValue()
{
    // The comma, if needed, was written before the key, so the value follows the colon directly.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // A value outside any object or array has no neighbours to separate.
    if (m_firstInLevel.empty())
        return;
    if (!m_firstInLevel.back())
        m_out += ',';
    m_firstInLevel.back() = false;
}

JsonWriter& JsonWriter::beginObject()
{
    beforeValue();
    m_out += '{';
    // Pushed after beforeValue(), which has to update the flag of the enclosing level, not of this
    // new one.
    m_firstInLevel.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    m_out += '}';
    if (!m_firstInLevel.empty())
        m_firstInLevel.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    beforeValue();
    m_out += '[';
    m_firstInLevel.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    m_out += ']';
    if (!m_firstInLevel.empty())
        m_firstInLevel.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    // A key takes the comma for its whole member, and m_afterKey then keeps the value from adding
    // a second one.
    beforeValue();
    appendQuoted(m_out, name);
    m_out += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text)
{
    beforeValue();
    appendQuoted(m_out, text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    beforeValue();
    m_out += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number)
{
    beforeValue();
    m_out += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(std::uint64_t number)
{
    beforeValue();
    m_out += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    // JSON has no NaN or infinity. null() calls beforeValue() itself, so this check comes first; a
    // second call after a key would write a stray comma.
    if (!std::isfinite(number))
        return null();
    beforeValue();
    // The shortest text that reads back as the same double: 92.9 stays "92.9".
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, number);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    m_out.append(buf, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    m_out += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json)
{
    // The text is neither checked nor escaped, so it must be one complete JSON value.
    beforeValue();
    m_out.append(json);
    return *this;
}

}  // namespace unitconsole
