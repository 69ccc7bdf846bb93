// Starts the trip program from the SD card unless the user opted out ("no_select.txt") or it
// already runs; first copies the file that trip.cfg names to "\TEMP" for it.
#pragma once

#include <string>

class CGlobal;

class CTripStarter {
public:
    explicit CTripStarter(CGlobal& global) : m_global(global) {}

    void Run();

private:
    void CopyNamedFile();
    static std::string Printable(const std::string& text);

    CGlobal& m_global;
};
