#include "wardkeep/settings/SharedInfoStore.h"

#include "common/WardkeepItems.h"
#include "wardkeep/device/CSoundCTL.h"
#include "wardkeep/device/DisplayControl.h"
#include "wardkeep/device/FmtControl.h"
#include "common/CFileReplacer.h"
#include "wardkeep/settings/SaveFailureReport.h"
#include "wardkeep/settings/SettingItems.h"
#include "wardkeep/settings/SharedInfoCheck.h"
#include "wardkeep/settings/SharedInfoDefaults.h"
#include "wardkeep/settings/SharedInfoDump.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"

#include <ce/windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Notifications of a reset are posted 10 ms apart.
constexpr DWORD DEFAULTS_POST_GAP_MS = 10;

// Reads up to 96 bytes straight into the record; bytes a short file does not hold keep their
// values and the range check decides (a reload on request).
bool ReadRecordFile(const char* path)
{
    FILE* file = _tfopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fread(&g_CSharedInfo, 1, sizeof g_CSharedInfo, file);
    std::fclose(file);
    return true;
}

enum class RecordFile { Missing, Damaged, Read };

// Reads a whole record file at start-up. Our saves only ever write the whole 96 bytes, so a
// file of any other length was cut (or written by something else) and is damaged: a tail it
// lacks would be read as zero and pass the range check. `record` changes only when Read.
RecordFile ReadWholeRecord(const char* path, CSharedInfo& record)
{
    FILE* file = _tfopen(path, "rb");
    if (file == nullptr) {
        return RecordFile::Missing;
    }
    unsigned char bytes[sizeof(CSharedInfo) + 1];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got != sizeof(CSharedInfo)) {
        return RecordFile::Damaged;
    }
    std::memcpy(&record, bytes, sizeof record);
    return RecordFile::Read;
}

// A main file that is missing, of the wrong length or fails the range check (flash damage, a
// file cut short by something other than our own saves) would otherwise cost every setting
// although the backup still holds them: the backup is loaded instead and the main file is
// rewritten from it. The backup must be whole and in range itself.
bool LoadBackupRecord()
{
    CSharedInfo backup{};
    if (ReadWholeRecord(SHARED_INFO_BACKUP_PATH, backup) != RecordFile::Read || !CheckSharedInfo(backup)) {
        return false;  // the defaults replace the main file's record, as without a backup
    }
    g_CSharedInfo = backup;
    ColorTrace(TRACE_RED, "%s is missing or damaged: the settings are loaded from %s", SHARED_INFO_MAIN_PATH,
               SHARED_INFO_BACKUP_PATH);
    SaveSharedInfo(FALSE);
    return true;
}

void ReplaceInvalidRecord()
{
    if (!CheckSharedInfo(g_CSharedInfo)) {
        SetDefaultSharedInfo(DEFAULT_GROUP_ALL, TRUE);
    }
}

void ResetAudio(BOOL silent)
{
    SetGroupDefaults(g_CSharedInfo, DEFAULT_GROUP_AUDIO);
    g_CSoundCTL.ApplyStoredVolume();
    g_CSoundCTL.SetAudioOutput();
    if (!silent) {
        PostBroadcastSetting(WKT_A_VolumeMute, BroadcastValue(WKT_A_VolumeMute, g_CSharedInfo));
        Sleep(DEFAULTS_POST_GAP_MS);
        PostBroadcastSetting(WKT_A_AutoVolumeControl, BroadcastValue(WKT_A_AutoVolumeControl, g_CSharedInfo));
    }
}

void ResetBrightness(BOOL silent)
{
    SetGroupDefaults(g_CSharedInfo, DEFAULT_GROUP_BRIGHTNESS);
    ApplyBrightness(FALSE, TRUE);
    if (!silent) {
        // All three under code 400; nobody decodes the second and third.
        BrightnessResetValues values = BrightnessResetBroadcasts(g_CSharedInfo);
        PostBroadcastSetting(WKT_A_BrightnessMode, values.modeAndUser);
        Sleep(DEFAULTS_POST_GAP_MS);
        PostBroadcastSetting(WKT_A_BrightnessMode, values.dayAndNight);
        Sleep(DEFAULTS_POST_GAP_MS);
        PostBroadcastSetting(WKT_A_BrightnessMode, values.amAndPm);
    }
}

void ResetFmt(BOOL silent)
{
    SetGroupDefaults(g_CSharedInfo, DEFAULT_GROUP_FMT);
    InitFmt();
    if (!silent) {
        PostBroadcastSetting(WKT_A_FmtPowerEnable, BroadcastValue(WKT_A_FmtPowerEnable, g_CSharedInfo));
    }
}

void ResetEtc(BOOL silent)
{
    SetGroupDefaults(g_CSharedInfo, DEFAULT_GROUP_ETC);
    if (!silent) {
        PostBroadcastSetting(WKT_A_ScreenSaverType, 0);
    }
}

}  // namespace

void LoadSharedInfo()
{
    const RecordFile main = ReadWholeRecord(SHARED_INFO_MAIN_PATH, g_CSharedInfo);
    if (main != RecordFile::Missing) {
        if ((main == RecordFile::Damaged || !CheckSharedInfo(g_CSharedInfo)) && !LoadBackupRecord()) {
            SetDefaultSharedInfo(DEFAULT_GROUP_ALL, TRUE);
        }
        DumpSharedInfo(g_CSharedInfo);
    } else {
        DebugTrace("---------------------ERROR----------------");
        if (!LoadBackupRecord()) {
            SetDefaultSharedInfo(DEFAULT_GROUP_ALL, TRUE);
        }
    }
    // A saved mute survives a restart only together with level 0.
    if (g_CSharedInfo.usVolumeLevel != 0) {
        g_CSharedInfo.bMute = 0;
    }
    DumpSharedInfo(g_CSharedInfo);
}

void SetDefaultSharedInfo(LPARAM group, BOOL silent)
{
    if (IsGroupSelected(group, DEFAULT_GROUP_AUDIO)) {
        ResetAudio(silent);
    }
    if (IsGroupSelected(group, DEFAULT_GROUP_APPLICATION)) {
        SetGroupDefaults(g_CSharedInfo, DEFAULT_GROUP_APPLICATION);
    }
    if (IsGroupSelected(group, DEFAULT_GROUP_BRIGHTNESS)) {
        ResetBrightness(silent);
    }
    if (IsGroupSelected(group, DEFAULT_GROUP_FMT)) {
        ResetFmt(silent);
    }
    if (IsGroupSelected(group, DEFAULT_GROUP_ETC)) {
        ResetEtc(silent);
    }
    SaveSharedInfo(FALSE);
}

BOOL SaveSharedInfo(BOOL copyOnly)
{
    if (!copyOnly) {
        Sleep(SHARED_INFO_WRITE_PAUSE_MS);
        if (!CFileReplacer::WriteReplacing(SHARED_INFO_MAIN_PATH, &g_CSharedInfo, sizeof g_CSharedInfo)) {
            ReportFailedSave(SHARED_INFO_MAIN_PATH, GetLastError());
            return FALSE;
        }
        ReportSaveHeld();
    }
    Sleep(SHARED_INFO_WRITE_PAUSE_MS);
    if (!CFileReplacer::CopyReplacing(SHARED_INFO_MAIN_PATH, SHARED_INFO_BACKUP_PATH)) {
        ColorTrace(TRACE_RED, "Copy Failed !!");
    }
    return TRUE;
}

BOOL SaveBackupSharedInfo(BOOL restore)
{
    Sleep(SHARED_INFO_WRITE_PAUSE_MS);
    if (restore) {
        if (!CFileReplacer::CopyReplacing(SHARED_INFO_BACKUP_PATH, SHARED_INFO_MAIN_PATH)) {
            ColorTrace(TRACE_RED, "Copy Failed !!");
        }
        return TRUE;
    }
    return CFileReplacer::WriteReplacing(SHARED_INFO_BACKUP_PATH, &g_CSharedInfo, sizeof g_CSharedInfo) ? TRUE
                                                                                                        : FALSE;
}

BOOL ReloadSharedInfo(BOOL fromBackup)
{
    if (!ReadRecordFile(fromBackup ? SHARED_INFO_BACKUP_PATH : SHARED_INFO_MAIN_PATH)) {
        return FALSE;
    }
    ReplaceInvalidRecord();
    DumpSharedInfo(g_CSharedInfo);
    return TRUE;
}

void DumpSharedInfo(const CSharedInfo& info)
{
    for (const SharedInfoDumpLine& line : SharedInfoDumpLines(info)) {
        if (line.colour != 0) {
            ColorTrace(line.colour, "%s", line.text.c_str());
        } else {
            DebugTrace("%s", line.text.c_str());
        }
    }
}
