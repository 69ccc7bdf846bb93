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

void WriteValues(const Registry& registry, Registry::KeyId key, const std::string& path, bool isRoot, std::string& out)
{
    const std::vector<const RegistryValue*> values = registry.ValuesByName(key);
    if (isRoot && values.empty())
        return;
    out += "[" + path + "]\n";
    for (const RegistryValue* value : values)
        out += (value->name.empty() ? std::string("@") : "\"" + Escaped(value->name) + "\"") + "=" +
               DataText(*value) + "\n";
    out += "\n";
}

// Writes a root and every key below it, depth first with the sub-keys sorted by name. The walk
// keeps its own stack: a key may lie hundreds of levels deep.
void WriteTree(const Registry& registry, RegistryRoot root, std::string& out)
{
    struct Pending {
        Registry::KeyId key;
        std::string path;
    };
    std::vector<Pending> pending{{Registry::RootKey(root), Registry::RootName(root)}};
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        WriteValues(registry, next.key, next.path, next.key == Registry::RootKey(root), out);
        // Pushed last to first, so that the first name is written next.
        const std::vector<Registry::KeyId> children = registry.SubKeysByName(next.key);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(Pending{*it, next.path + "\\" + registry.KeyName(*it)});
    }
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
        WriteTree(registry, root, out);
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
        // A copy that already holds these bytes is left alone: every command and every look of
        // the console loads the registry, and each would otherwise write the file again.
        std::string error;
        std::filesystem::path copy = file;
        copy += ".damaged";
        std::string kept;
        if (AtomicFile::Read(copy, kept, kMaxFileSize, nullptr) && kept == text)
            return result;
        if (!AtomicFile::Write(copy, text, &error))
            result.problems.push_back(RegistryFileProblem{0, "the damaged file could not be kept: " + error});
    }
    return result;
}

bool RegistryFile::Save(const Registry& registry, const std::filesystem::path& file, std::string* error)
{
    const std::string text = Serialize(registry);
    // A file that the next load would refuse is not written: the one on disk stays readable.
    if (text.size() > kMaxFileSize) {
        if (error)
            *error = "the registry would take " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxFileSize) + " a registry file may hold";
        return false;
    }
    return AtomicFile::Write(file, text, error);
}

}  // namespace unit
