// Tool-help process snapshots.
#pragma once

#include "wintypes.h"

// The flags are separate bits and can be combined with a bitwise or.
#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPNOHEAPS 0x40000000u

struct PROCESSENTRY32 {
    // By Tool Help convention the caller sets this to sizeof(PROCESSENTRY32) before calling
    // Process32First.
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    CHAR szExeFile[MAX_PATH];  // executable file name, e.g. "Homedeck.exe"
    DWORD th32MemoryBase;
    DWORD th32AccessKey;
};
typedef PROCESSENTRY32* LPPROCESSENTRY32;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
// Continues the walk begun by Process32First on the same snapshot.
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL CloseToolhelp32Snapshot(HANDLE snapshot);
