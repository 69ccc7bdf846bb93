/*
 * Splits one scenario line into words and quoted strings, each with its column. tokenize first
 * runs checkCharacters over the whole line, then skips blanks, stops at '#' and lets readString or
 * readWord consume one token at a time by advancing the shared position. The first error ends the
 * line and discards the tokens already read, so a result never holds both tokens and an error.
 */
#include "scenario/ScenarioTokenizer.h"

#include <cstdio>

namespace sim {

namespace {

std::string hexByte(unsigned char c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", c);
    return buffer;
}

// Length of the UTF-8 sequence that starts at `pos`, or 0 when it is malformed (overlong forms,
// surrogates and code points above U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // The range allowed for the second byte. Some lead bytes narrow it below; later bytes always
    // use 0x80 to 0xBF.
    unsigned char min = 0x80;
    unsigned char max = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which take one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would decode to 0x7FF, which fits in two bytes, so the second byte must start
        // at 0xA0.
        min = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would be 0xD800, the first surrogate.
        max = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = lead == 0xF0 ? 0x90 : 0x80;
        // F4 90 80 80 would be 0x110000, one past the last code point.
        max = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Must come before the reads below: a sequence cut off by the end of the line would be read
    // out of bounds.
    if (pos + length > text.size()) {
        return 0;
    }
    if (byte(pos + 1) < min || byte(pos + 1) > max) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Also decides which control characters checkCharacters lets through. A newline is not among them,
// so one inside a line is an error.
bool ScenarioTokenizer::isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The whole line is checked first, so that a garbage line gets one clear message and the
// token readers below only ever see valid UTF-8 without stray control characters.
std::string ScenarioTokenizer::checkCharacters(std::string_view line)
{
    std::size_t pos = 0;
    while (pos < line.size()) {
        const auto c = static_cast<unsigned char>(line[pos]);
        if (c < 0x20 && !isBlank(line[pos])) {
            return "unexpected control character " + hexByte(c) + " at column " + std::to_string(pos + 1);
        }
        if (c == 0x7F) {
            return "unexpected control character 0x7F at column " + std::to_string(pos + 1);
        }
        const std::size_t length = utf8SequenceLength(line, pos);
        if (length == 0) {
            return "the line is not valid UTF-8 (byte " + hexByte(c) + " at column " + std::to_string(pos + 1) + ")";
        }
        pos += length;
    }
    return {};
}

ScenarioTokenizer::Result ScenarioTokenizer::tokenize(std::string_view line)
{
    Result result;
    result.error = checkCharacters(line);
    if (!result.error.empty()) {
        return result;
    }
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (isBlank(line[pos])) {
            ++pos;
            continue;
        }
        if (line[pos] == '#') {
            break;
        }
        ScenarioToken token;
        // Columns count bytes from 1, not characters: after one three-byte Korean syllable the
        // next token character is at column 4.
        token.column = static_cast<int>(pos + 1);
        const bool ok = line[pos] == '"' ? readString(line, pos, token, result.error)
                                         : readWord(line, pos, token, result.error);
        if (!ok) {
            result.tokens.clear();
            return result;
        }
        result.tokens.push_back(std::move(token));
    }
    return result;
}

// Expects `pos` on the opening quote and leaves it just past the closing one. "" yields a String
// token with empty text, and '#' inside the quotes is ordinary text.
bool ScenarioTokenizer::readString(std::string_view line, std::size_t& pos, ScenarioToken& token,
                                   std::string& error)
{
    const std::size_t start = pos;
    token.kind = ScenarioToken::Kind::String;
    ++pos;  // the opening quote
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            // Rejects text glued to the closing quote, as in "a"b; a comment may follow directly.
            if (pos < line.size() && !isBlank(line[pos]) && line[pos] != '#') {
                error = "expected a blank after the string that starts at column " + std::to_string(start + 1);
                return false;
            }
            return true;
        }
        if (c == '\\' && pos + 1 < line.size() && (line[pos + 1] == '"' || line[pos + 1] == '\\')) {
            token.text += line[pos + 1];
            pos += 2;
            continue;
        }
        // checkCharacters accepts these as blanks between tokens; within a string only space and
        // tab are allowed.
        if (c == '\r' || c == '\v' || c == '\f') {
            error = "unexpected control character in the string that starts at column " + std::to_string(start + 1);
            return false;
        }
        token.text += c;
        ++pos;
    }
    error = "unterminated string at column " + std::to_string(start + 1) +
            " (a backslash before a quote escapes it: end a string with \\\\\" for a final backslash)";
    return false;
}

// tokenize calls this on a character that is no blank, '#' or quote, so at least one character is
// consumed and its loop advances. A '#' ends the word without a blank: on#note gives the word
// "on". Backslashes have no special meaning here.
bool ScenarioTokenizer::readWord(std::string_view line, std::size_t& pos, ScenarioToken& token, std::string& error)
{
    token.kind = ScenarioToken::Kind::Word;
    while (pos < line.size() && !isBlank(line[pos]) && line[pos] != '#') {
        if (line[pos] == '"') {
            error = "unexpected quote at column " + std::to_string(pos + 1) +
                    " (a string must stand apart from other tokens)";
            return false;
        }
        token.text += line[pos];
        ++pos;
    }
    return true;
}

}  // namespace sim
