// The runtime API as Wardkeep's core calls it, answered by FakeUnit.
#include "support/FakeDevices.h"
#include "support/FakeUnit.h"

#include <ce/iocontrol.h>
#include <ce/windows.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// Answers API calls from the state of the fake unit and records many of them as text lines, which
// tests compare word for word. Messages are recorded, not delivered, and timers are noted but
// never fire here. File calls work on real host files under translated paths. The ones that change
// files first ask BeginFileStep, through which a step can be made to fail, and some then leave
// half of the data behind.
FakeUnit& Unit() { return FakeUnit::Get(); }

std::string Hex32(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Writes the bytes in memory order as two capital hex digits each, so a little-endian 32-bit 5
// becomes "05000000", the form CoreFixture::NaviStep expects.
std::string Bytes(const void* data, DWORD size)
{
    std::string text;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (DWORD i = 0; i < size; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

void RecordMessage(const char* kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Gives lines such as "post WAVE_SOUND 1254 1 0": kind, window title, message name, wParam,
    // lParam. Changing the order or spacing breaks the strings the tests compare with.
    std::ostringstream line;
    line << kind << ' ' << Unit().TitleOf(hwnd) << ' ' << Unit().MessageName(message) << ' ' << wParam << ' '
         << lParam;
    Unit().Record(line.str());
}

void Io(const std::string& call)
{
    // The "io " prefix lets tests pick device calls out of the trace.
    Unit().Record("io " + call);
}

}  // namespace

// ---- errors, waits, objects ----
DWORD GetLastError() { return Unit().lastError; }
void SetLastError(DWORD error) { Unit().lastError = error; }
void Sleep(DWORD milliseconds)
{
    Unit().Record("sleep " + std::to_string(milliseconds));
    // No time passes. The callback runs after the sleep is recorded, so a test can change the
    // unit's state in the middle of a wait, and entries it causes come after the sleep line.
    if (FakeDevices::Get().onSleep) {
        FakeDevices::Get().onSleep(milliseconds);
    }
}

BOOL CloseHandle(HANDLE handle)
{
    // Handles are tried as files first, because closing a file is a step that can be made to fail;
    // in that case CloseFd is not called.
    if (Unit().FdOf(handle) >= 0) {
        bool torn = false;
        if (!Unit().BeginFileStep("close", torn)) {
            return FALSE;
        }
        return Unit().CloseFd(handle) ? TRUE : FALSE;
    }
    if (FakeDevices::Get().CloseKnownHandle(handle)) {
        return TRUE;
    }
    // An unknown handle counts as closed, a null one as a failure.
    return handle != nullptr ? TRUE : FALSE;
}

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name)
{
    // existingMutexes are held by other programs; this program's own handles count until closed.
    std::string key = name != nullptr ? name : "";
    bool existed = false;
    HANDLE handle = FakeDevices::Get().OpenMutex(key, existed);
    // A handle is returned in both cases, so a caller learns of an earlier owner only through
    // GetLastError, and has to ask before another call changes it. The 0 clears an error left from
    // before.
    Unit().lastError = existed ? ERROR_ALREADY_EXISTS : 0;
    Unit().Record("mutex " + key);
    return handle;
}

BOOL ReleaseMutex(HANDLE) { return TRUE; }

void OutputDebugString(LPCSTR text) { Unit().log.push_back(text != nullptr ? text : ""); }

void GetLocalTime(LPSYSTEMTIME time) { *time = Unit().localTime; }

// ---- files ----
FILE* _tfopen(LPCSTR devicePath, LPCSTR mode)
{
    // Opening through here is not a file step, so it is neither recorded nor made to fail by
    // BeginFileStep.
    std::filesystem::path path = Unit().HostPath(devicePath);
    return std::fopen(path.c_str(), mode);
}

HANDLE CreateFile(LPCSTR devicePath, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    bool torn = false;
    if (!Unit().BeginFileStep(std::string("open ") + devicePath, torn)) {
        return INVALID_HANDLE_VALUE;
    }
    // The requested access is ignored and the file is opened for writing only. Without
    // CREATE_ALWAYS the file must already exist, and its content is kept.
    int flags = O_WRONLY;
    if (disposition == CREATE_ALWAYS) {
        flags |= O_CREAT | O_TRUNC;
    }
    int fd = ::open(Unit().HostPath(devicePath).c_str(), flags, 0644);
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    return Unit().OpenHandle(fd);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID)
{
    *bytesWritten = 0;
    int fd = Unit().FdOf(file);
    bool torn = false;
    if (fd < 0) {
        return FALSE;
    }
    if (!Unit().BeginFileStep("write", torn)) {
        // A torn write puts the first half of the bytes in the file and still reports failure with
        // a count of 0. For a 96-byte record, 48 bytes stay behind.
        if (torn && ::write(fd, buffer, bytesToWrite / 2) < 0) {
            return FALSE;
        }
        return FALSE;
    }
    // A write that the host cuts short still returns TRUE, so the caller has to compare
    // bytesWritten with the size it asked for.
    ssize_t written = ::write(fd, buffer, bytesToWrite);
    if (written < 0) {
        return FALSE;
    }
    *bytesWritten = static_cast<DWORD>(written);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    bool torn = false;
    int fd = Unit().FdOf(file);
    // The handle is tested first, so a flush on a handle that is no open file does not count as a
    // step.
    if (fd < 0 || !Unit().BeginFileStep("flush", torn)) {
        return FALSE;
    }
    return ::fsync(fd) == 0 ? TRUE : FALSE;
}

BOOL DeleteFile(LPCSTR devicePath)
{
    bool torn = false;
    if (!Unit().BeginFileStep(std::string("delete ") + devicePath, torn)) {
        return FALSE;
    }
    return ::unlink(Unit().HostPath(devicePath).c_str()) == 0 ? TRUE : FALSE;
}

BOOL CopyFile(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists)
{
    bool torn = false;
    std::filesystem::path from = Unit().HostPath(existingPath);
    std::filesystem::path to = Unit().HostPath(newPath);
    if (!Unit().BeginFileStep(std::string("copy ") + existingPath + " -> " + newPath, torn)) {
        // A torn copy leaves the first half of the source at the new path and returns FALSE. If
        // the source is missing, nothing is written.
        if (torn && std::filesystem::is_regular_file(from)) {
            std::vector<unsigned char> bytes = Unit().ReadFile(existingPath);
            Unit().WriteFile(newPath, bytes.data(), bytes.size() / 2);
        }
        return FALSE;
    }
    std::error_code error;
    // With none, an existing target makes copy_file set the error code, which becomes FALSE below.
    // Passing the error code also keeps copy_file from throwing on such failures.
    auto options = failIfExists ? std::filesystem::copy_options::none
                                : std::filesystem::copy_options::overwrite_existing;
    if (!std::filesystem::is_regular_file(from)) {
        return FALSE;
    }
    return std::filesystem::copy_file(from, to, options, error) && !error ? TRUE : FALSE;
}

BOOL MoveFileEx(LPCSTR existingPath, LPCSTR newPath, DWORD flags)
{
    bool torn = false;
    if (!Unit().BeginFileStep(std::string("rename ") + existingPath + " -> " + newPath, torn)) {
        return FALSE;
    }
    std::filesystem::path to = Unit().HostPath(newPath);
    // The host's rename replaces an existing target without asking, so the missing flag has to be
    // checked before it.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && std::filesystem::exists(to)) {
        return FALSE;
    }
    return ::rename(Unit().HostPath(existingPath).c_str(), to.c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributes(LPCSTR devicePath)
{
    std::filesystem::path path = Unit().HostPath(devicePath);
    // Only the kind of entry is reported: a directory, a normal file, or invalid when the path is
    // neither.
    if (std::filesystem::is_directory(path)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    if (std::filesystem::is_regular_file(path)) {
        return FILE_ATTRIBUTE_NORMAL;
    }
    return INVALID_FILE_ATTRIBUTES;
}

// ---- windows and messages ----
HWND FindWindow(LPCSTR, LPCSTR windowName)
{
    // The class name is ignored, so a search by class alone finds nothing.
    return windowName != nullptr ? Unit().FindByTitle(windowName) : nullptr;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    Unit().RenameWindow(hwnd, text);
    Unit().Record(std::string("settext ") + text);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Unit().IsKnownWindow(hwnd) ? TRUE : FALSE; }

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    RecordMessage("post", hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    RecordMessage("sendnotify", hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is a pointer here, so its value would differ from run to run. The data it points to
    // is recorded instead, with "-" for no data, and 1 tells the sender that the message was
    // handled.
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string payload = record->lpData != nullptr ? Bytes(record->lpData, record->cbData) : "-";
        Unit().Record("copydata " + Unit().TitleOf(hwnd) + " " + std::to_string(record->dwData) + " " + payload);
        return 1;
    }
    RecordMessage("send", hwnd, message, wParam, lParam);
    return 0;
}

UINT RegisterWindowMessage(LPCSTR name)
{
    auto& registered = Unit().m_registered;
    auto found = registered.find(name);
    if (found != registered.end()) {
        return found->second;
    }
    // A name keeps its id once registered. The size is read before the insertion, so the first
    // name gets 0xC000 and the second 0xC001; 0xC000 is where Windows starts its registered
    // messages.
    UINT id = 0xC000 + static_cast<UINT>(registered.size());
    registered[name] = id;
    return id;
}

UINT_PTR SetTimer(HWND, UINT_PTR id, UINT elapse, TIMERPROC)
{
    // Timers are kept by id alone, whatever the window. Setting a running id replaces its
    // interval, so it stays a single entry.
    Unit().activeTimers[id] = elapse;
    Unit().Record("settimer " + std::to_string(id) + " " + std::to_string(elapse));
    return id;
}

BOOL KillTimer(HWND, UINT_PTR id)
{
    // Killing a timer that is not running is recorded too and returns TRUE, so a restart traces as
    // a kill and a set even the first time.
    Unit().activeTimers.erase(id);
    Unit().Record("killtimer " + std::to_string(id));
    return TRUE;
}

// ---- the audio device ----
MMRESULT waveOutSetVolume(HWAVEOUT, DWORD volume)
{
    Io("waveOutSetVolume " + Hex32(volume));
    return MMSYSERR_NOERROR;
}

// ---- the device I/O library ----
int GetRearCamStatus() { return Unit().rearCamStatus; }

void GetBootloaderVersion(char* buffer20)
{
    std::memset(buffer20, 0, 20);
    // At most 20 bytes are copied over the zeros. A shorter text ends in a zero, but one of 20
    // bytes or more fills the buffer without a terminator, so readers must respect the length.
    std::memcpy(buffer20, Unit().bootVersionText.data(), std::min<std::size_t>(20, Unit().bootVersionText.size()));
}

int GetSDWriteProectStatus() { return Unit().sdWriteProtect; }
void SetBootingDone() { Io("SetBootingDone"); }
void ResetSystem() { Io("ResetSystem"); }
void CalibrateTouch() { Io("CalibrateTouch"); }
void SetRemocon(int enable) { Io("SetRemocon " + std::to_string(enable)); }
void SetLCDPower(int on) { Io("SetLCDPower " + std::to_string(on)); }
void SetBrightness(int level) { Io("SetBrightness " + std::to_string(level)); }
void SetAudioSource(int routing) { Io("SetAudioSource " + std::to_string(routing)); }
void SetAVIN(int on) { Io("SetAVIN " + std::to_string(on)); }

void SetAVINSize(int left, int top, int right, int bottom)
{
    Io("SetAVINSize " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
       std::to_string(bottom));
}

void SetAVINVolume(int volume) { Io("SetAVINVolume " + std::to_string(volume)); }
void SetFMTPower(int on) { Io("SetFMTPower " + std::to_string(on)); }

void SetFMTFrequency(double mhz)
{
    char text[32];
    // %g drops trailing zeros: 87.5 is traced as "87.5" and 108.0 as "108".
    std::snprintf(text, sizeof text, "%g", mhz);
    Io(std::string("SetFMTFrequency ") + text);
}
