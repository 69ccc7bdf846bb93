// The commands Homedeck sends to the navigation program: WM_COPYDATA records to its window
// ("NAVI_MAIN"), the command number in dwData and an optional small payload, sent waiting.
// Two senders have the same effect; the logging one writes its line even when the window is
// missing, so the debug log shows every command that was meant for the navigation.
#pragma once

#include <ce/windows.h>

#include <cstdint>

// Command numbers of the WM_COPYDATA records (dwData) that the coordination sends.
namespace VonuCommand {

inline constexpr ULONG_PTR MAP_1 = 1041;
inline constexpr ULONG_PTR MAP_2 = 1042;
inline constexpr ULONG_PTR MAP_14 = 1046;
inline constexpr ULONG_PTR MAP_18 = 1047;
inline constexpr ULONG_PTR MAP_7_8 = 1048;
inline constexpr ULONG_PTR MAP_5 = 1053;
inline constexpr ULONG_PTR BRING_UP = 1055;      // before a delayed map command, three times
inline constexpr ULONG_PTR MAP_20 = 1056;
inline constexpr ULONG_PTR MAP_12 = 1059;        // int32 2
inline constexpr ULONG_PTR MAP_9 = 1077;
inline constexpr ULONG_PTR MAP_17 = 1078;
inline constexpr ULONG_PTR SOUND_MUTE = 1081;    // 1 byte: 1 mute, 0 unmute
inline constexpr ULONG_PTR MAP_19 = 1086;
inline constexpr ULONG_PTR MAP_4 = 1129;
inline constexpr ULONG_PTR MAP_HOME = 1131;      // int32 0
inline constexpr ULONG_PTR MAP_11 = 1132;        // int32 1
inline constexpr ULONG_PTR MAP_3 = 1139;         // no payload, or int32 0
inline constexpr ULONG_PTR MAP_13 = 1159;
inline constexpr ULONG_PTR ACTIVATED = 1326;     // the navigation came forward

}  // namespace VonuCommand

class CNaviCommandSender {
public:
    // The logging sender: the record when the navigation window exists, then the line
    // "=============================== SendMessageToVonu ..." in any case. The send's result,
    // 0 without the window.
    static LRESULT SendMessageToVonu(ULONG_PTR command, DWORD length, const void* payload);
    // The same with a 32-bit value as the payload.
    static LRESULT SendValueToVonu(ULONG_PTR command, std::int32_t value);
    // The plain sender: the same record, no line.
    static LRESULT SendPlain(ULONG_PTR command, DWORD length, const void* payload);

private:
    static LRESULT Send(ULONG_PTR command, DWORD length, const void* payload);
};
