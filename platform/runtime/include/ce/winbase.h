// Kernel services of the unit runtime: errors, kernel objects and waits, processes and
// threads, time, debug output, files and folders, change notifications, stream devices.
#pragma once

#include "wintypes.h"

#include <cstdio>

// ---- error codes (Windows values) ----
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_TIMEOUT 1460L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_NOT_FOUND 1168L
#define ERROR_MESSAGE_SYNC_ONLY 1159L  // WM_COPYDATA posted or sent without waiting
#define ERROR_NOT_ENOUGH_QUOTA 1816L   // a message queue or timer table is full

DWORD GetLastError();
void SetLastError(DWORD error);

// ---- waits ----
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
void Sleep(DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// ---- mutexes and events ----
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
HANDLE OpenEvent(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
#define EVENT_ALL_ACCESS 0x1F0003u
#define EVENT_MODIFY_STATE 0x0002u
#define SYNCHRONIZE 0x00100000u
#define MUTEX_ALL_ACCESS 0x1F0001u

// ---- processes and threads ----
struct STARTUPINFO {
    DWORD cb;
};
typedef STARTUPINFO* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

// Starts a program of the unit from its device path (e.g. "\ResidentFlash\Wardkeep.exe").
// The command line is passed to the program as it stands.
BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
[[noreturn]] void ExitProcess(UINT exitCode);
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
LPSTR GetCommandLine();
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
HMODULE GetModuleHandle(LPCSTR moduleName);
#define PROCESS_ALL_ACCESS 0x1F0FFFu
#define PROCESS_TERMINATE 0x0001u

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
[[noreturn]] void ExitThread(DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();
HANDLE GetCurrentThread();
// CE priorities: 0 (highest) .. 255 (lowest); threads start at 251.
BOOL CeSetThreadPriority(HANDLE thread, int priority);
int CeGetThreadPriority(HANDLE thread);
#define THREAD_PRIORITY_NORMAL 0
BOOL SetThreadPriority(HANDLE thread, int priority);

// ---- time ----
// Milliseconds since the unit booted, on the unit's clock.
DWORD GetTickCount();
void GetLocalTime(LPSYSTEMTIME time);
BOOL SetLocalTime(const SYSTEMTIME* time);
void GetSystemTime(LPSYSTEMTIME time);
BOOL SetSystemTime(const SYSTEMTIME* time);

// ---- debug output: all of it goes to the unit's debug log ----
void OutputDebugString(LPCSTR text);
// The CE kernel debug print (printf format).
void NKDbgPrintf(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));
#define RETAILMSG(cond, printf_exp) ((cond) ? (NKDbgPrintf printf_exp), 1 : 0)
#define DEBUGMSG(cond, printf_exp) ((void)0)

// ---- files by device path ----
// C file streams opened by a device path such as "\DataStorage\SConfig.cfg".
FILE* _tfopen(LPCSTR devicePath, LPCSTR mode);
#define _wfopen _tfopen

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

HANDLE CreateFile(LPCSTR devicePath, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL SetEndOfFile(HANDLE file);
BOOL DeleteFile(LPCSTR devicePath);
BOOL CopyFile(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists);
BOOL MoveFile(LPCSTR existingPath, LPCSTR newPath);
// With MOVEFILE_REPLACE_EXISTING an existing target is replaced in one step (a reader sees the
// old file or the new one, never none); MOVEFILE_WRITE_THROUGH returns once the rename is on
// the storage. This is how a program replaces a file safely against a power cut.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
BOOL MoveFileEx(LPCSTR existingPath, LPCSTR newPath, DWORD flags);
BOOL CreateDirectory(LPCSTR devicePath, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectory(LPCSTR devicePath);
DWORD GetFileAttributes(LPCSTR devicePath);

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    CHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATA;

HANDLE FindFirstFile(LPCSTR devicePattern, LPWIN32_FIND_DATA findData);
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA findData);
BOOL FindClose(HANDLE find);

// Change notifications are waitable kernel objects.
#define FILE_NOTIFY_CHANGE_FILE_NAME 0x00000001u
#define FILE_NOTIFY_CHANGE_DIR_NAME 0x00000002u
#define FILE_NOTIFY_CHANGE_ATTRIBUTES 0x00000004u
#define FILE_NOTIFY_CHANGE_SIZE 0x00000008u
#define FILE_NOTIFY_CHANGE_LAST_WRITE 0x00000010u
HANDLE FindFirstChangeNotification(LPCSTR devicePath, BOOL watchSubtree, DWORD notifyFilter);
BOOL FindNextChangeNotification(HANDLE change);
BOOL FindCloseChangeNotification(HANDLE change);

// ---- stream devices (e.g. the GPS port "COM7:", opened with CreateFile) ----
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer,
                     DWORD outSize, LPDWORD bytesReturned, LPVOID overlapped);
#define CTL_CODE(DeviceType, Function, Method, Access) \
    (((DeviceType) << 16) | ((Access) << 14) | ((Function) << 2) | (Method))
#define METHOD_BUFFERED 0
#define FILE_ANY_ACCESS 0

// ---- code pages ----
#define CP_ACP 0
#define CP_UTF8 65001
UINT GetACP();
