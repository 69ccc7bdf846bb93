/*
 * Finds a display name for a message number by asking three sources in turn: the names registered
 * in this run, the fixed table of numbered messages, and the control message table. Only the first
 * can change, through AddRegistered, so a registered message shows as a bare number until its id
 * has been added.
 */
#include "standin/MessageLabels.h"

#include "common/MessageNumbers.h"
#include "standin/ControlMessageTable.h"
#include "standin/PeerMessages.h"

#include <ce/winuser.h>

#include <array>
#include <utility>

namespace standin {

namespace {

// Numbered messages with names of their own that reach the unit's programs; the others are
// shown by number.
constexpr std::array<std::pair<unsigned, std::string_view>, 15> kNumbered{{
    {WM_CLOSE, "WM_CLOSE"},
    {WM_COPYDATA, "WM_COPYDATA"},
    {WM_POWER_BTN, "WM_POWER_BTN"},
    {WM_REMOCON_KEY, "WM_REMOCON_KEY"},
    {WM_AVINEVENT, "WM_AVINEVENT"},
    {WM_VOLUMEBAR, "WM_VOLUMEBAR"},
    {WM_PLAY_SOUND, "WM_PLAY_SOUND"},
    {WM_TRIP_MENU, "WM_TRIP_MENU"},
    {WM_HARDKEY, "WM_HARDKEY"},
    {WM_DIMMER, "WM_DIMMER"},
    {WM_SYSTEM_POWER, "WM_SYSTEM_POWER"},
    {WM_MEDIA_APP_ENDED, "WM_MEDIA_APP_ENDED"},
    {WM_MEDIA_APP_STARTED, "WM_MEDIA_APP_STARTED"},
    {WM_SYSTEM_READY, "WM_SYSTEM_READY"},
    {UM_POPUP_RESULT, "UM_POPUP_RESULT"},
}};

}  // namespace

MessageLabels::MessageLabels() = default;

void MessageLabels::AddRegistered(unsigned id, std::string_view name)
{
    // Id 0 means the registration failed. Storing it would give message 0 a wrong name. Adding a
    // known id again replaces its name.
    if (id != 0)
        m_registered[id] = std::string(name);
}

std::string MessageLabels::NameOf(unsigned message) const
{
    if (auto it = m_registered.find(message); it != m_registered.end())
        return it->second;
    for (const auto& [number, name] : kNumbered) {
        if (number == message)
            return std::string(name);
    }
    if (const ControlMessageInfo* control = ControlMessageTable::Find(message))
        return std::string(control->name);
    // The number is written in decimal, so an unnamed 0x8200 appears as "message 33280".
    return "message " + std::to_string(message);
}

}  // namespace standin
