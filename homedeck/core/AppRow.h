// One row of Homedeck's application table: how a program of the unit is started and how its
// window is found.
#pragma once

#include <string>

struct AppRow {
    int nType = -1;          // application type; equals the row's index, -1 on the terminating row
    std::string exePath;     // full device path of the executable
    std::string Cmd;         // command line given when the program is started (often empty)
    int nReserved = 0;       // always 0
    std::string spare;       // always empty
    std::string windowName;  // title of the program's main window
};
