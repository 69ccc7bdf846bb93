/*
 * Builds the table of programs once in the constructor, from the shared path and title lookups
 * plus a command line for the few types that need one. GetExcutionInfo returns references into
 * that table, so a later SetNaviExecutable or SetNaviManual shows through them.
 */
#include "core/CApplicationTable.h"

#include "common/AppTypes.h"

CApplicationTable::CApplicationTable()
{
    for (unsigned type = 0; type < APP_TABLE_ROWS; ++type)
        m_rows[type] = MakeRow(type);
    m_rows[APP_TABLE_ROWS] = AppRow{};
}

AppRow CApplicationTable::MakeRow(unsigned type)
{
    AppRow row;
    row.nType = static_cast<int>(type);
    row.exePath = AppExecutablePath(type);
    row.windowName = AppWindowName(type);
    switch (type) {
    case APP_MANUAL: row.Cmd = APP_USER_MANUAL_FILE; break;
    case APP_NAVI_MANUAL: row.Cmd = APP_NAVI_MANUAL_2D_FILE; break;
    case APP_TPEGPARSER: row.Cmd = "K"; break;
    case APP_MSGPOPUP: row.Cmd = "MOVIE"; break;
    case APP_MSGPOPUP_NAVI: row.Cmd = "NAVI0"; break;
    case APP_MSGPOPUP_OFF: row.Cmd = "OFF"; break;
    case APP_MSGPOPUP_XLK: row.Cmd = "XLK"; break;
    default: break;
    }
    return row;
}

const AppRow& CApplicationTable::GetExcutionInfo(unsigned uiAppType) const
{
    // The type is unsigned, so a -1 passed in turns into a huge value and also gets the
    // terminating row.
    if (uiAppType >= APP_TABLE_ROWS)
        return m_rows[APP_TABLE_ROWS];
    return m_rows[uiAppType];
}

void CApplicationTable::SetNaviExecutable(const char* exePath)
{
    m_rows[APP_NAVI].exePath = exePath;
}

void CApplicationTable::SetNaviManual(const char* manualPath)
{
    m_rows[APP_NAVI_MANUAL].Cmd = manualPath;
}
