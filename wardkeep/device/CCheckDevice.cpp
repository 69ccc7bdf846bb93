/*
 * Measures which storage is mounted and which card programs exist, for callers on the main thread
 * and for a worker waiting on the root folder. StartWatch takes the first mask before it creates
 * the thread, so the first change has something to compare with. After that RunWatcher waits, and
 * ProcessChange measures, broadcasts and moves the previous mask on. CheckDevice and CheckPrograms
 * do their own measuring on the main thread. StopWatch signals the thread and waits for its end
 * before the stop event is closed.
 */
#include "wardkeep/device/CCheckDevice.h"

#include "common/AppTypes.h"
#include "common/WardkeepItems.h"
#include "wardkeep/device/StorageRules.h"
#include "wardkeep/settings/Trace.h"
#include "wardkeep/settings/WardkeepNotify.h"

constinit CCheckDevice g_CCheckDevice;

namespace {

constexpr DWORD RECHECK_DELAY_MS = 200;  // a card's folder settles after the first change
constexpr DWORD PROGRAM_CHECK_GAP_MS = 100;
// Without a usable change notification, how often the watcher tries again.
constexpr DWORD NOTIFY_RETRY_MS = 1000;
constexpr char ROOT_FOLDER[] = "\\";

// FALSE limits the watch to the root itself, and the filter to folders that are created, removed
// or renamed there, which is how a mounted card or disk shows up.
HANDLE OpenRootNotification()
{
    return FindFirstChangeNotification(ROOT_FOLDER, FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
}

// Two values mean closed: FindFirstFile and FindFirstChangeNotification fail with
// INVALID_HANDLE_VALUE, while this class resets its own handles to null.
bool IsOpen(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

const char* SdProgramExecutable(unsigned program)
{
    switch (program) {
    case SD_PROGRAM_TRIP: return AppExecutablePath(APP_TRIP);
    case SD_PROGRAM_VOICE: return AppExecutablePath(APP_VOICE);
    default: return APP_PHONELINK_CARD_EXE;
    }
}

const char* SdProgramWindow(unsigned program)
{
    switch (program) {
    case SD_PROGRAM_TRIP: return AppWindowName(APP_TRIP);
    case SD_PROGRAM_VOICE: return AppWindowName(APP_VOICE);
    default: return AppWindowName(APP_PHONELINK);
    }
}

void TraceMasks(const char* format, unsigned current, unsigned previous)
{
    DebugTrace(format, "CCheckDevice::CheckDevice", static_cast<int>(current), static_cast<int>(previous));
}

}  // namespace

bool CCheckDevice::IsPathPresentWith(LPCSTR path, FindScratch& scratch)
{
    // Cleared first, so a failed search cannot leave the name and attributes of the previous one
    // for the trace and the check below.
    scratch.data = WIN32_FIND_DATA{};
    scratch.hSearch = FindFirstFile(path, &scratch.data);
    const bool found = IsOpen(scratch.hSearch);
    scratch.data.cFileName[MAX_PATH - 1] = '\0';
    DebugTrace("%s - 0x%x\r\n", scratch.data.cFileName, static_cast<unsigned>(scratch.data.dwFileAttributes));
    const bool present = IsPresentFromFind(found, scratch.data.cFileName, scratch.data.dwFileAttributes);
    // Every search that opened is closed, the plain-folder answer included.
    if (found) {
        FindClose(scratch.hSearch);
    }
    scratch.hSearch = nullptr;
    return present;
}

BOOL CCheckDevice::IsPathPresent(LPCSTR path)
{
    return IsPathPresentWith(path, m_mainScratch) ? TRUE : FALSE;
}

unsigned CCheckDevice::MeasureMask(FindScratch& scratch)
{
    const bool sdCard = IsPathPresentWith(SD_CARD_PATH, scratch);
    const bool usbDisk = IsPathPresentWith(USB_DISK_PATH, scratch);
    return StorageMaskFrom(sdCard, usbDisk);
}

// Leaves uiPreviousMask alone. Only StartWatch and ProcessChange move it, so a measurement asked
// for by the main thread does not hide a change from the watcher.
void CCheckDevice::RecordMask(unsigned mask)
{
    uiCurrentMask = mask;
    TraceMasks("[Wardkeep] %s ========= >>> %d, %d\r\n", mask, uiPreviousMask.load());
    bCheckDone = 1;
}

// The two pauses make this take at least 200 ms on whichever thread calls it. Each thread must
// pass its own scratch record.
void CCheckDevice::RefreshPresence(FindScratch& scratch)
{
    bTripPresent = IsPathPresentWith(SdProgramExecutable(SD_PROGRAM_TRIP), scratch) ? 1 : 0;
    Sleep(PROGRAM_CHECK_GAP_MS);
    bVoicePresent = IsPathPresentWith(SdProgramExecutable(SD_PROGRAM_VOICE), scratch) ? 1 : 0;
    Sleep(PROGRAM_CHECK_GAP_MS);
    bPhoneLinkPresent = IsPathPresentWith(SdProgramExecutable(SD_PROGRAM_PHONELINK), scratch) ? 1 : 0;
}

void CCheckDevice::StartWatch()
{
    if (hThread != nullptr) {
        return;  // started once per run
    }
    uiCurrentMask = 0;
    RecordMask(MeasureMask(m_mainScratch));
    // Equal masks at the start mean that nothing counts as arrived or left until the first change.
    uiPreviousMask = uiCurrentMask.load();
    bCheckDone = 1;
    // This may fail without harm: RunWatcher opens the notification again later.
    m_hChange = OpenRootNotification();
    // Manual reset, so once set the event stays set and is seen by whichever wait the thread
    // reaches next.
    m_hStopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (m_hStopEvent == nullptr) {
        // A thread that could never be stopped is not started; the mask is still answered.
        ColorTrace(TRACE_RED, "CCheckDevice::StartWatch: no stop event, the storage watcher does not run");
        CloseChangeNotification();
        return;
    }
    hThread = CreateThread(nullptr, 0, &CCheckDevice::DeviceChangeThread, this, 0, nullptr);
    if (hThread == nullptr) {
        ColorTrace(TRACE_RED, "CCheckDevice::StartWatch: the storage watcher thread could not start");
        CloseChangeNotification();
        CloseHandle(m_hStopEvent);
        m_hStopEvent = nullptr;
    }
}

void CCheckDevice::StopWatch()
{
    // No stop event means no thread is running, so a second call does nothing.
    if (m_hStopEvent == nullptr) {
        return;
    }
    SetEvent(m_hStopEvent);
    if (hThread != nullptr) {
        // The thread may be in the middle of ProcessChange, so this can last through its pauses.
        // The event must stay open until then because the thread waits on it.
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
        hThread = nullptr;
    }
    CloseHandle(m_hStopEvent);
    m_hStopEvent = nullptr;
}

BOOL CCheckDevice::CheckDevice()
{
    const unsigned mask = MeasureMask(m_mainScratch);
    RecordMask(mask);
    return mask <= (STORAGE_SD_CARD | STORAGE_USB_DISK) ? TRUE : FALSE;
}

// Looks for all three programs again, even for a number out of range, which then returns 0 without
// a report. The result says whether the program runs, not whether its file exists.
int CCheckDevice::CheckPrograms(LPARAM program)
{
    RefreshPresence(m_mainScratch);
    // LPARAM is signed, so negatives are refused before the cast would turn them into large
    // indexes.
    if (program < 0 || program > static_cast<LPARAM>(SD_PROGRAM_PHONELINK)) {
        return 0;
    }
    const auto which = static_cast<unsigned>(program);
    // Both arrays are indexed by program number, so their order must match the SD_PROGRAM_ values.
    const std::uint8_t present[] = {bTripPresent, bVoicePresent, bPhoneLinkPresent};
    std::atomic<std::uint8_t>* running[] = {&bTripRunning, &bVoiceRunning, &bPhoneLinkRunning};
    const bool isPresent = present[which] != 0;
    // A window counts only if the program's file is on the card; without the file the state is not
    // running.
    const bool isRunning = isPresent && FindWindow(nullptr, SdProgramWindow(which)) != nullptr;
    *running[which] = isRunning ? 1 : 0;
    PostBroadcastSetting(WKT_G_SDProgramState, PackProgramReport(which, isPresent, isRunning));
    return isRunning ? 1 : 0;
}

DWORD WINAPI CCheckDevice::DeviceChangeThread(LPVOID watcher)
{
    return static_cast<CCheckDevice*>(watcher)->RunWatcher();
}

// Loops until the stop event is seen, either in the main wait or during a retry pause. This thread
// closes the change notification itself on the way out.
DWORD CCheckDevice::RunWatcher()
{
    for (;;) {
        if (!IsOpen(m_hChange)) {
            // Nothing to wait for but the stop event: try the notification again later
            // instead of coming back from a failed wait at once, over and over.
            if (WaitForRetry()) {
                return 1;
            }
            m_hChange = OpenRootNotification();
            continue;
        }
        // The order fixes the results: index 0 is a change, index 1 the stop. If both are
        // signalled the lower index wins, so a pending change is still processed before the thread
        // ends.
        const HANDLE handles[] = {m_hChange, m_hStopEvent};
        const DWORD result = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0 + 1) {
            CloseChangeNotification();
            return 1;
        }
        // A failed wait returns at once, so the pause keeps the loop from spinning.
        if (result != WAIT_OBJECT_0) {
            if (WaitForRetry()) {
                CloseChangeNotification();
                return 1;
            }
            continue;
        }
        ProcessChange();
    }
}

// True when the stop event came during the pause.
bool CCheckDevice::WaitForRetry()
{
    return WaitForSingleObject(m_hStopEvent, NOTIFY_RETRY_MS) == WAIT_OBJECT_0;
}

void CCheckDevice::CloseChangeNotification()
{
    if (IsOpen(m_hChange)) {
        FindCloseChangeNotification(m_hChange);
    }
    m_hChange = nullptr;
}

void CCheckDevice::ProcessChange()
{
    // Re-armed before measuring, so a change that arrives during the pauses below signals the next
    // wait instead of being lost.
    FindNextChangeNotification(m_hChange);
    // Publishes a first mask at once for CurrentMask(). Only the second measurement, after the
    // folder has settled, decides what is reported.
    RecordMask(MeasureMask(m_watchScratch));
    Sleep(RECHECK_DELAY_MS);
    const unsigned mask = MeasureMask(m_watchScratch);
    RecordMask(mask);

    const unsigned previous = uiPreviousMask;
    // Packed before uiPreviousMask moves on, so receivers get both the old and the new state.
    const LPARAM report = PackStorageMasks(mask, previous);
    if (FindWindow(nullptr, AppWindowName(APP_NAVI)) != nullptr) {
        // Latched once: a card put back and pulled again before the restart is not news.
        if (!bRebootPending && HasSdCardLeft(mask, previous)) {
            PostBroadcastSetting(WKT_G_DeviceState, report);
            bRebootPending = 1;
        }
        DebugTrace("[Wardkeep] %s Map exists so Start rebooting d\r\n", "DeviceChangeThread");
    }
    // While the latch is clear, each change is reported, even with an unchanged mask. The report
    // that sets the latch was posted above, so this test also keeps it from going out twice.
    if (!bRebootPending) {
        PostBroadcastSetting(WKT_G_DeviceState, report);
    }
    // Must come after the comparison with the old mask; otherwise a card that left would never be
    // noticed.
    if (mask != previous) {
        uiPreviousMask = mask;
    }
    if (IsSdCardMounted(mask)) {
        RefreshPresence(m_watchScratch);
    }
    DebugTrace("[Wardkeep 00] %s ========= >>> %d, %d\r\n", "DeviceChangeThread", static_cast<int>(mask),
               static_cast<int>(uiPreviousMask.load()));
}
