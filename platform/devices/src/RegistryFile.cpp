#include "devices/RegistryFile.h"

#include "RegistryTextParser.h"
#include "devices/AtomicFile.h"
#include "devices/NameCase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace unit {
namespace {

constexpr std::size_t kHexBytesPerLine = 24;

std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string HexList(const std::vector<BYTE>& bytes)
{
    std::string out;
    char byte[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(byte, sizeof byte, "%02x", bytes[i]);
        if (i > 0)
            out += (i % kHexBytesPerLine == 0) ? ",\\\n  " : ",";
        out += byte;
    }
    return out;
}

std::string DataText(const RegistryValue& value)
{
    if (value.type == REG_SZ && !HasControlCharacter(value.Text()))
        return "\"" + Escaped(value.Text()) + "\"";
    if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = 0;
        std::memcpy(&number, value.data.data(), 4);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    std::vector<BYTE> bytes = value.data;
    if (RegistryValue::IsString(value.type))
        bytes.push_back(0);  // as regedit writes strings in hex form: with their terminator
    if (value.type == REG_BINARY)
        return "hex:" + HexList(bytes);
    // The type number is hex, as regedit writes it and as it is read back (REG_QWORD: hex(b)).
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
    return prefix + HexList(bytes);
}

void WriteKey(const Registry& registry, Registry::KeyId key, bool isRoot, std::string& out)
{
    std::vector<const RegistryValue*> values;
    for (const RegistryValue& value : registry.Values(key))
        values.push_back(&value);
    std::sort(values.begin(), values.end(),
              [](const RegistryValue* a, const RegistryValue* b) { return LessNoCase(a->name, b->name); });
    if (!isRoot || !values.empty()) {
        out += "[" + registry.KeyPath(key) + "]\n";
        for (const RegistryValue* value : values)
            out += (value->name.empty() ? std::string("@") : "\"" + Escaped(value->name) + "\"") + "=" +
                   DataText(*value) + "\n";
        out += "\n";
    }
    std::vector<Registry::KeyId> children = registry.SubKeys(key);
    std::sort(children.begin(), children.end(), [&](Registry::KeyId a, Registry::KeyId b) {
        return LessNoCase(registry.KeyName(a), registry.KeyName(b));
    });
    for (Registry::KeyId child : children)
        WriteKey(registry, child, false, out);
}

}  // namespace

std::vector<RegistryFileProblem> RegistryFile::Parse(std::string_view text, Registry& registry)
{
    std::vector<RegistryFileProblem> problems;
    RegistryTextParser(registry, problems).Parse(text);
    return problems;
}

std::string RegistryFile::Serialize(const Registry& registry)
{
    std::string out = "REGEDIT4\n\n";
    for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser})
        WriteKey(registry, Registry::RootKey(root), true, out);
    return out;
}

RegistryLoadResult RegistryFile::Load(const std::filesystem::path& file, Registry& registry)
{
    RegistryLoadResult result;
    registry.Clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        result.found = false;
        return result;
    }
    result.found = true;
    std::string text;
    if (!AtomicFile::Read(file, text, kMaxFileSize, &result.error)) {
        result.readable = false;
        return result;
    }
    result.problems = Parse(text, registry);
    if (!result.problems.empty()) {
        // Keep the original so that the skipped lines survive the next rewrite of the file.
        std::string error;
        std::filesystem::path copy = file;
        copy += ".damaged";
        if (!AtomicFile::Write(copy, text, &error))
            result.problems.push_back(RegistryFileProblem{0, "the damaged file could not be kept: " + error});
    }
    return result;
}

bool RegistryFile::Save(const Registry& registry, const std::filesystem::path& file, std::string* error)
{
    return AtomicFile::Write(file, Serialize(registry), error);
}

}  // namespace unit
