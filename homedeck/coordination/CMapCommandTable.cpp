/*
 * Fixed lookup from a voice map number to what is sent to the navigation. The check for a running
 * navigation and the row lookup are independent, so a caller needs both answers.
 */
#include "coordination/CMapCommandTable.h"

#include "coordination/CNaviCommandSender.h"

#include <iterator>

namespace {

// Numbers 7 and 8 share one command. Rows with hasValue false carry 0 only as a filler; 11 and 12
// send 1 and 2.
constexpr MapCommandRow kRows[] = {
    {1, VonuCommand::MAP_1, false, 0, MapSender::Logging},
    {2, VonuCommand::MAP_2, false, 0, MapSender::Logging},
    {3, VonuCommand::MAP_3, false, 0, MapSender::Logging},
    {4, VonuCommand::MAP_4, false, 0, MapSender::Logging},
    {5, VonuCommand::MAP_5, false, 0, MapSender::Logging},
    {7, VonuCommand::MAP_7_8, false, 0, MapSender::Logging},
    {8, VonuCommand::MAP_7_8, false, 0, MapSender::Logging},
    {9, VonuCommand::MAP_9, false, 0, MapSender::Logging},
    {10, VonuCommand::MAP_HOME, true, 0, MapSender::Plain},
    {11, VonuCommand::MAP_11, true, 1, MapSender::Plain},
    {12, VonuCommand::MAP_12, true, 2, MapSender::Logging},
    {13, VonuCommand::MAP_13, false, 0, MapSender::Logging},
    {14, VonuCommand::MAP_14, false, 0, MapSender::Logging},
    {17, VonuCommand::MAP_17, false, 0, MapSender::Logging},
    {18, VonuCommand::MAP_18, false, 0, MapSender::Logging},
    {19, VonuCommand::MAP_19, false, 0, MapSender::Logging},
    {20, VonuCommand::MAP_20, false, 0, MapSender::Logging},
};

}  // namespace

// Not a test for a row: 15 gives true here yet Find returns null, while 9 gives false and has a
// row.
bool CMapCommandTable::NeedsRunningNavigation(UINT uiMapCtrlNum)
{
    return (uiMapCtrlNum >= 1 && uiMapCtrlNum <= 8) || uiMapCtrlNum == 15 || uiMapCtrlNum == 16;
}

const MapCommandRow* CMapCommandTable::Find(UINT uiMapCtrlNum)
{
    for (const MapCommandRow& row : kRows) {
        if (row.uiMapCtrlNum == uiMapCtrlNum)
            return &row;
    }
    return nullptr;
}
