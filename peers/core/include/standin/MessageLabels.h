// Names of the messages a stand-in receives, for its debug-log lines and its placeholder: the
// unit's numbered messages, the registered messages (whose ids are known only at run time) and
// the stand-ins' own control messages.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace standin {

class MessageLabels {
public:
    MessageLabels();

    // A registered message of this run.
    void AddRegistered(unsigned id, std::string_view name);
    // "WM_PLAY_SOUND", "ZENTRAMAP_MSG_BROADCAST", "STANDIN_QUERY"; "message 1603" for a number
    // nobody named.
    std::string NameOf(unsigned message) const;
    bool IsRegistered(unsigned message) const { return m_registered.count(message) != 0; }

private:
    std::map<unsigned, std::string> m_registered;
};

}  // namespace standin
