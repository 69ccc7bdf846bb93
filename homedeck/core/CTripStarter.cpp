/*
 * Starts the trip program after three checks, each of which ends the run quietly. The file named
 * in the configuration is copied before the start, so it is in place when the program looks for
 * it; a missing configuration, a refused name or a failed copy still lets the program start.
 */
#include "core/CTripStarter.h"

#include "common/AppTypes.h"
#include "core/CGlobal.h"
#include "core/CTripConfigLine.h"
#include "core/HomedeckPaths.h"

#include <ce/windows.h>

void CTripStarter::Run()
{
    if (m_global.FileExists(HomedeckPath::TRIP_NO_SELECT))
        return;
    if (m_global.FindAppWindow(APP_TRIP) != nullptr)
        return;
    if (!m_global.IsAppInstalled(APP_TRIP))
        return;
    CopyNamedFile();
    m_global.RunApp(APP_TRIP);
}

void CTripStarter::CopyNamedFile()
{
    FILE* config = _tfopen(HomedeckPath::TRIP_CONFIG, "r");
    if (config == nullptr)
        return;
    const std::string line = CTripConfigLine::ReadFirstLine(config);
    std::fclose(config);
    const auto name = CTripConfigLine::PlainFileName(line);
    if (!name) {
        // Only a file of the trip folder may be copied, and only into "\TEMP".
        NKDbgPrintf("[%s - %d] trip.cfg names \"%s\", not a plain file name of the trip folder: nothing copied\r\n",
                    "CGlobal::StartTripProgram", __LINE__, Printable(line).c_str());
        return;
    }
    const std::string source = std::string(HomedeckPath::TRIP_FOLDER_PREFIX) + *name;
    const std::string target = std::string(HomedeckPath::TEMP_FOLDER_PREFIX) + *name;
    // FALSE lets the copy replace a file of the same name left in the target folder.
    CopyFile(source.c_str(), target.c_str(), FALSE);  // a failed copy does not stop the start
}

std::string CTripStarter::Printable(const std::string& text)
{
    std::string printable = text;
    for (char& c : printable) {
        // The cast matters where char is signed: bytes from 0x80 up, as in Korean text, would
        // otherwise be negative and become question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return printable;
}
