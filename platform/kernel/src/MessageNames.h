// Names of messages for the trace: registered messages by their registered name (ids from
// 0xC000, the same for a name in every process, names compared without regard to case), the
// standard ones by their WM_ name, anything else as a decimal number.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace unitkernel {

class MessageNames {
public:
    // 0 when the table of registered messages is full.
    std::uint32_t registerName(const std::string& name);
    std::string registeredName(std::uint32_t id) const;
    std::string nameOf(std::uint32_t message) const;
    // "WM_CLOSE" etc. for standard messages, nullptr otherwise.
    static const char* standardName(std::uint32_t message);

private:
    std::unordered_map<std::string, std::uint32_t> m_ids;  // folded name -> id
    std::unordered_map<std::uint32_t, std::string> m_names;
    std::uint32_t m_next = 0xC000;
};

}  // namespace unitkernel
