// Names of the registered window messages. Every program registers the names it uses once,
// when it initialises, and keeps the ids for its whole run; the same name yields the same id
// in every program.
#pragma once

namespace RegisteredName {

// Wardkeep's settings protocol.
inline constexpr char GET_Wardkeep_INFO[] = "GET_Wardkeep_INFO";
inline constexpr char SET_Wardkeep_INFO[] = "SET_Wardkeep_INFO";
inline constexpr char Wardkeep_BROADCAST[] = "Wardkeep_BROADCAST";
inline constexpr char HOMEDECK_START_MODE[] = "HOMEDECK_START_MODE";

// Broadcasts Wardkeep listens to or sends besides its own protocol.
inline constexpr char MMS_MSG_BROADCAST[] = "MMS_MSG_BROADCAST";
inline constexpr char GPS_INFO[] = "GPS_INFO";
inline constexpr char NOTIFY_APP_STATE[] = "NOTIFY_APP_STATE";
inline constexpr char VANTOR_VOICECOMMAND[] = "VANTOR_VOICECOMMAND";

// Used by Homedeck only.
inline constexpr char ZENTRAMAP_MSG_BROADCAST[] = "ZENTRAMAP_MSG_BROADCAST";
inline constexpr char RMSG_SELKA[] = "RMSG_SELKA";
inline constexpr char ANTENNA_LEVEL[] = "ANTENNA_LEVEL";
inline constexpr char SET_AUTO_GUIDE[] = "SET_AUTO_GUIDE";
inline constexpr char XLK_MESSAGE[] = "XLK_MESSAGE";
inline constexpr char TIME_CHANGE[] = "TIME_CHANGE";
inline constexpr char BROADCAST_APP_STATE[] = "BROADCAST_APP_STATE";
inline constexpr char SWITCHING_TPEGSHELL[] = "SWITCHING_TPEGSHELL";

}  // namespace RegisteredName
