// What the storage watcher concludes from what it finds: a storage card's presence from a file
// search, the storage mask, whether the SD card has just left, and the packing of its reports.
#pragma once

#include <ce/wintypes.h>

inline constexpr char SD_CARD_PATH[] = "\\SDMMC DISK";
inline constexpr char USB_DISK_PATH[] = "\\USB DISK";
inline constexpr char SD_CARD_FOLDER_NAME[] = "SDMMC DISK";

// Attributes of a plain folder; a mounted card's folder also carries FILE_ATTRIBUTE_TEMPORARY.
inline constexpr DWORD PLAIN_FOLDER_ATTRIBUTES = 0x10;

// A search that found `name` with `attributes`: present, unless it is a plain folder named like
// the SD card's mount point (an empty folder left behind is no card). The name is compared
// without regard to case, as the file system finds it.
bool IsPresentFromFind(bool found, const char* name, DWORD attributes);

// 1 for the SD card, + 4 for the USB disk.
unsigned StorageMaskFrom(bool sdCard, bool usbDisk);

// The SD card left, whatever the USB disk does: 1 -> 0 or 5 -> 4.
bool HasSdCardLeft(unsigned newMask, unsigned previousMask);

// The SD card is mounted (mask 1 or 5).
bool IsSdCardMounted(unsigned mask);

// Code-10 report: new mask in the low word, previous in the high word.
LPARAM PackStorageMasks(unsigned current, unsigned previous);

// Code-5 report: running in the low byte, present in the second byte, program in the high word.
// A program whose file is missing is reported as neither.
LPARAM PackProgramReport(unsigned program, bool present, bool running);
