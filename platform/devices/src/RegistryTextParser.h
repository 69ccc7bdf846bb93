// Reads REGEDIT4 text into a Registry, line by line, collecting the lines it has to skip.
#pragma once

#include "devices/RegistryFile.h"

#include <optional>

namespace unit {

// Holds references to the registry and the problem list, so both must outlive the parser. Use one
// object for one text: a second Parse would start with the current_ and headerSeen_ left by the
// first.
class RegistryTextParser {
public:
    RegistryTextParser(Registry& registry, std::vector<RegistryFileProblem>& problems);

    void Parse(std::string_view text);

private:
    void Line(int number, std::string_view line);
    void Section(int number, std::string_view line);
    void Value(int number, std::string_view line);
    bool Data(int number, std::string_view text, RegistryValue& value, bool& remove);
    void Problem(int number, std::string message);

    static std::optional<std::string> Quoted(std::string_view& text);
    static bool HexBytes(std::string_view text, std::vector<BYTE>& bytes);
    static bool HexNumber(std::string_view text, std::size_t maxDigits, DWORD& number);

    Registry& registry_;
    std::vector<RegistryFileProblem>& problems_;
    // Target of value lines; kNoKey until a section opens a key, and again after one that fails or
    // deletes.
    Registry::KeyId current_ = Registry::kNoKey;
    bool headerSeen_ = false;
};

}  // namespace unit
