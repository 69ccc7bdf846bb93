// Window names of the two resident programs; each is also the name of the program's
// single-instance mutex.
#pragma once

inline constexpr char WINDOW_NAME_HOMEDECK[] = "HX_HOMEDECK";
inline constexpr char WINDOW_NAME_WARDKEEP[] = "HX_Wardkeep";
