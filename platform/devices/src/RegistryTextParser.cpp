/*
 * Turns REGEDIT4 text into calls on a Registry. Parse cuts the text into lines, joins hex lists
 * that run over several of them, and gives each result to Line, which picks Section or Value by
 * the first character. Section leaves the key it opened in current_, and later value lines are
 * stored there, so the order of the lines matters. A line that cannot be used adds a problem under
 * its line number and reading goes on, so one bad line does not stop the rest.
 */
#include "RegistryTextParser.h"

#include "devices/NameCase.h"

#include <cstring>

namespace unit {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Tests for "hex" alone, without the colon, because both hex: and hex(N): lists may be continued.
bool IsHexData(std::string_view data) { return StartsWithNoCase(TrimBlanks(data), "hex"); }

std::string_view ChopLineEnd(std::string_view line)
{
    // Lines are cut at '\n', so a file with CRLF ends still has one '\r' here.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The data part of a value line: whatever follows the first '=' outside the quoted name.
std::string_view DataPart(std::string_view line)
{
    // An escaped quote must not end the name: in "a\"=b"=hex:01 the first '=' is still inside the
    // quotes, and the result is hex:01.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (quoted && line[i] == '\\' && i + 1 < line.size())
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '=')
            return line.substr(i + 1);
    }
    // No '=' outside quotes gives an empty view, which IsHexData turns down, so such a line is not
    // joined with the next.
    return {};
}

}  // namespace

RegistryTextParser::RegistryTextParser(Registry& registry, std::vector<RegistryFileProblem>& problems)
    : registry_(registry), problems_(problems)
{
}

void RegistryTextParser::Problem(int number, std::string message)
{
    problems_.push_back(RegistryFileProblem{number, std::move(message)});
}

void RegistryTextParser::Parse(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a UTF-8 byte-order mark left by an editor
    int number = 0;
    while (!text.empty()) {
        // A last line without '\n' makes find return npos; min turns that into the text length.
        // The same clamp on end + 1 below keeps remove_prefix within the view.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string logical(TrimBlanks(ChopLineEnd(text.substr(0, end))));
        text.remove_prefix(std::min(end + 1, text.size()));
        const int first = ++number;
        // A hex list continues on the next line after a trailing backslash.
        while (!logical.empty() && logical.back() == '\\' && IsHexData(DataPart(logical))) {
            // The backslash goes before the next line is added, so "hex:01,\" followed by "  02"
            // becomes "hex:01,02".
            logical.pop_back();
            if (text.empty()) {
                Problem(first, "the hex list continues past the end of the file");
                break;
            }
            const std::size_t next = std::min(text.find('\n'), text.size());
            logical += TrimBlanks(ChopLineEnd(text.substr(0, next)));
            text.remove_prefix(std::min(next + 1, text.size()));
            ++number;
        }
        Line(first, logical);
    }
}

void RegistryTextParser::Line(int number, std::string_view line)
{
    if (line.empty() || line.front() == ';')
        return;
    if (line == "REGEDIT4") {
        if (headerSeen_)
            Problem(number, "a second REGEDIT4 header");
        headerSeen_ = true;
        return;
    }
    if (!headerSeen_) {
        Problem(number, "the file does not start with REGEDIT4");
        // Set although no header was seen, so that its absence is reported once and not for each
        // line. The line itself is still processed below.
        headerSeen_ = true;
    }
    if (line.front() == '[')
        Section(number, line);
    else if (line.front() == '"' || line.front() == '@')
        Value(number, line);
    else
        Problem(number, "neither a [key] nor a \"name\"=value line");
}

void RegistryTextParser::Section(int number, std::string_view line)
{
    // Cleared before anything can fail. Otherwise the values under a bad or deleted section would
    // land in the key of the section before it.
    current_ = Registry::kNoKey;
    // Searches from the end, so a ']' inside a key name stays part of the name.
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || !TrimBlanks(line.substr(close + 1)).empty()) {
        Problem(number, "a [key] line without its closing ]");
        return;
    }
    std::string_view path = line.substr(1, close - 1);
    const bool remove = !path.empty() && path.front() == '-';
    if (remove)
        path.remove_prefix(1);
    // Without a backslash, substr(0, npos) takes the whole path as the root name and the sub-key
    // is empty, meaning the root itself.
    const std::size_t slash = path.find('\\');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view subKey = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const std::optional<RegistryRoot> root = Registry::RootForName(rootName);
    if (!root) {
        Problem(number, "unknown root key \"" + std::string(rootName) + "\"");
        return;
    }
    // current_ stays kNoKey after a [-key] line, so value lines below it are reported, not stored.
    if (remove) {
        registry_.DeleteKey(Registry::RootKey(*root), subKey);
        return;
    }
    if (registry_.CreateKey(Registry::RootKey(*root), subKey, &current_) != ERROR_SUCCESS) {
        current_ = Registry::kNoKey;
        // The depth is measured only after CreateKey has failed, to choose the message that fits.
        const std::size_t depth = Registry::PathDepth(subKey);
        if (depth > Registry::kMaxKeyDepth)
            Problem(number, "the key is " + std::to_string(depth) + " levels deep, more than the " +
                                std::to_string(Registry::kMaxKeyDepth) + " a key may have; the section is skipped");
        else
            Problem(number, "the key name is not valid");
    }
}

void RegistryTextParser::Value(int number, std::string_view line)
{
    if (current_ == Registry::kNoKey) {
        Problem(number, "a value outside a valid [key]");
        return;
    }
    RegistryValue value;
    // '@' leaves the name empty, which is how the unnamed value is held; ""= names the same one.
    if (line.front() == '@') {
        line.remove_prefix(1);
    } else {
        // Quoted moves `line` past the closing quote, so what remains should start with '=' after
        // blanks.
        std::optional<std::string> name = Quoted(line);
        if (!name) {
            Problem(number, "the value name has no closing quote");
            return;
        }
        value.name = std::move(*name);
    }
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '=') {
        Problem(number, "'=' is missing after the value name");
        return;
    }
    bool remove = false;
    // Data has already recorded its own problem when it returns false.
    if (!Data(number, TrimBlanks(line.substr(1)), value, remove))
        return;
    if (remove) {
        registry_.DeleteValue(current_, value.name);
        return;
    }
    const LONG error = registry_.SetValue(current_, value.name, value.type, value.data.data(),
                                          static_cast<DWORD>(value.data.size()));
    if (error != ERROR_SUCCESS)
        Problem(number, "the value cannot be stored (bad name or size)");
}

// Expects trimmed text. Fills type and data, or sets `remove` for a lone "-" and leaves the value
// as it was.
bool RegistryTextParser::Data(int number, std::string_view text, RegistryValue& value, bool& remove)
{
    if (text == "-") {
        remove = true;
        return true;
    }
    if (!text.empty() && text.front() == '"') {
        std::optional<std::string> content = Quoted(text);
        // Quoted has cut the string off the front, so anything but blanks left in `text` is stray,
        // as in "a"b.
        if (!content || !TrimBlanks(text).empty()) {
            Problem(number, "the string has no closing quote or text after it");
            return false;
        }
        value.type = REG_SZ;
        // Stored without a terminating zero; RegistryValue::QuerySize counts one in for string
        // types.
        value.data.assign(content->begin(), content->end());
        return true;
    }
    if (StartsWithNoCase(text, "dword:")) {
        DWORD number32 = 0;
        // Eight hex digits fill a DWORD exactly. dword:10 gives 16; a blank after the colon is
        // refused, as HexNumber does not trim.
        if (!HexNumber(text.substr(6), 8, number32)) {
            Problem(number, "dword: needs 1 to 8 hex digits");
            return false;
        }
        value.type = REG_DWORD;
        value.data.resize(4);
        // Copied in the byte order of the host, the same way RegistryFile reads the number back
        // when it writes the file.
        std::memcpy(value.data.data(), &number32, 4);
        return true;
    }
    if (StartsWithNoCase(text, "hex")) {
        text.remove_prefix(3);
        // Plain hex: means binary. A number in brackets replaces this type and is read as hex, so
        // hex(b) is type 11 and hex(10) is type 16.
        value.type = REG_BINARY;
        if (!text.empty() && text.front() == '(') {
            const std::size_t close = text.find(')');
            if (close == std::string_view::npos || !HexNumber(text.substr(1, close - 1), 8, value.type)) {
                Problem(number, "hex(N): needs a hex type number");
                return false;
            }
            text.remove_prefix(close + 1);
        }
        if (text.empty() || text.front() != ':' || !HexBytes(text.substr(1), value.data)) {
            Problem(number, "hex: needs a list of bytes such as 01,02,ff");
            return false;
        }
        return true;
    }
    Problem(number, "unknown data (expected \"text\", dword:, hex: or -)");
    return false;
}

// Reads a quoted name or string from the front of `text` and leaves what follows it.
std::optional<std::string> RegistryTextParser::Quoted(std::string_view& text)
{
    // The caller has checked that text[0] is the opening quote, so reading starts at 1.
    std::string content;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return content;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            content += text[++i];
        else
            content += c;
    }
    // `text` is left unchanged when no closing quote is found.
    return std::nullopt;
}

bool RegistryTextParser::HexBytes(std::string_view text, std::vector<BYTE>& bytes)
{
    text = TrimBlanks(text);
    // An empty list is valid: hex: alone is a value of zero bytes.
    if (text.empty())
        return true;
    std::size_t start = 0;
    // The <= lets an empty item after a last comma be seen: for "01," start becomes 3, equal to
    // the size, and HexNumber refuses the empty text. For "01,02" start ends at 6, past the size
    // of 5.
    while (start <= text.size()) {
        std::size_t comma = std::min(text.find(',', start), text.size());
        DWORD byte = 0;
        if (!HexNumber(TrimBlanks(text.substr(start, comma - start)), 2, byte))
            return false;
        bytes.push_back(static_cast<BYTE>(byte));
        start = comma + 1;
    }
    return true;
}

bool RegistryTextParser::HexNumber(std::string_view text, std::size_t maxDigits, DWORD& number)
{
    // The digit limit is also the overflow guard: 8 digits fit a DWORD and 2 fit a byte, so the
    // loop needs no range check. "1f" gives 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > maxDigits)
        return false;
    number = 0;
    for (char c : text) {
        const char folded = FoldAscii(c);
        if (c >= '0' && c <= '9')
            number = number * 16 + static_cast<DWORD>(c - '0');
        else if (folded >= 'a' && folded <= 'f')
            number = number * 16 + static_cast<DWORD>(folded - 'a' + 10);
        else
            return false;
    }
    return true;
}

}  // namespace unit
