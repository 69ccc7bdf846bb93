// CreateFile and the calls on its handles.
#include "FileHandleTable.h"
#include "UnitFileSystem.h"

#include <cefiles/FileHandles.h>
#include <devices/DeviceEntry.h>
#include <devices/RegularFile.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null until an opener is installed. Atomic, so one thread may install it while another is in
// CreateFile.
std::atomic<StreamDeviceOpener> g_streamDeviceOpener{nullptr};

HANDLE FailHandle(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// An entry that cannot be described counts as writable; the open that follows then reports what is
// wrong.
bool IsReadOnly(const unit::ResolvedPath& path)
{
    const auto info = unit::DescribeEntry(path.host, false);
    return info && (info->attributes & FILE_ATTRIBUTE_READONLY);
}

// The open(2) flags for a creation disposition; -1 for an unknown one.
int DispositionFlags(DWORD disposition)
{
    // OPEN_EXISTING needs no extra flag and yields 0, which is why an unknown value has to be -1.
    // O_EXCL makes the host refuse CREATE_NEW even if the file appears between CheckOpen and the
    // open.
    switch (disposition) {
    case CREATE_NEW:
        return O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return 0;
    case OPEN_ALWAYS:
        return O_CREAT;
    case TRUNCATE_EXISTING:
        return O_TRUNC;
    default:
        return -1;
    }
}

// Checks what CE checks before opening: the error to fail with, or ERROR_SUCCESS.
DWORD CheckOpen(LPCSTR devicePath, const unit::ResolvedPath& path, DWORD access, DWORD disposition)
{
    // The order decides which error wins: a special file or a directory is refused before the
    // disposition is looked at, so CREATE_NEW on an existing directory gives ERROR_ACCESS_DENIED,
    // not ERROR_FILE_EXISTS.
    if (path.exists) {
        if (const std::string special = unit::RegularFile::SpecialKind(path.host, false); !special.empty())
            return UnitFileSystem::RefuseSpecial(devicePath, special);
        if (unit::DescribeEntry(path.host, false).value_or(unit::DeviceEntryInfo{}).attributes &
            FILE_ATTRIBUTE_DIRECTORY)
            return ERROR_ACCESS_DENIED;
        if (disposition == CREATE_NEW)
            return ERROR_FILE_EXISTS;
        // CREATE_ALWAYS and TRUNCATE_EXISTING empty the file, so they count as writing even
        // without GENERIC_WRITE.
        const bool writes = (access & GENERIC_WRITE) || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
        if (writes && IsReadOnly(path))
            return ERROR_ACCESS_DENIED;
        return ERROR_SUCCESS;
    }
    // A missing folder gives ERROR_PATH_NOT_FOUND, a missing file in an existing folder
    // ERROR_FILE_NOT_FOUND. The dispositions that create a file pass.
    if (!path.parentExists)
        return ERROR_PATH_NOT_FOUND;
    if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)
        return ERROR_FILE_NOT_FOUND;
    return ERROR_SUCCESS;
}

HANDLE OpenStreamDevice(LPCSTR name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    // Loaded once, so the pointer tested is the pointer called even if another is installed in
    // between.
    const StreamDeviceOpener opener = g_streamDeviceOpener.load();
    if (!opener)
        return FailHandle(ERROR_FILE_NOT_FOUND);
    return opener(name, access, share, disposition, flags);
}

// Looks up an open file and sets the last error when there is none, so callers just return their
// failure value. The shared_ptr keeps the OpenFile alive for the whole call, even if another
// thread closes the handle meanwhile.
std::shared_ptr<OpenFile> FileFor(HANDLE handle)
{
    std::shared_ptr<OpenFile> file = FileHandleTable::Instance().File(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

}  // namespace

void SetStreamDeviceOpener(StreamDeviceOpener opener) { g_streamDeviceOpener.store(opener); }

bool IsFileHandle(HANDLE handle) { return FileHandleTable::Instance().File(handle) != nullptr; }

BOOL CloseFileHandle(HANDLE handle)
{
    return FileHandleTable::Instance().RemoveFile(handle) ? TRUE : UnitFileSystem::Fail(ERROR_INVALID_HANDLE);
}

HANDLE CreateFile(LPCSTR devicePath, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE)
{
    // Device names branch off before the arguments are checked, so the opener receives them raw
    // and judges the disposition itself. A null path skips this and goes on to Resolve.
    if (devicePath && unit::DevicePath::ParseStreamDevice(devicePath))
        return OpenStreamDevice(devicePath, desiredAccess, shareMode, creationDisposition, flagsAndAttributes);
    const int disposition = DispositionFlags(creationDisposition);
    // Truncating an existing file demands GENERIC_WRITE from the caller; CREATE_ALWAYS, which also
    // truncates, does not.
    if (disposition < 0 || (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & GENERIC_WRITE)))
        return FailHandle(ERROR_INVALID_PARAMETER);
    const std::optional<unit::ResolvedPath> path = UnitFileSystem::Resolve(devicePath);
    if (!path)
        return INVALID_HANDLE_VALUE;
    // ERROR_SUCCESS is 0, so the branch is taken for real errors only.
    if (const DWORD error = CheckOpen(devicePath, *path, desiredAccess, creationDisposition))
        return FailHandle(error);
    const bool canRead = desiredAccess & GENERIC_READ;
    const bool canWrite = desiredAccess & GENERIC_WRITE;
    // Truncating needs a writable descriptor even when the caller only reads afterwards.
    const bool hostWrites = canWrite || (disposition & O_TRUNC);
    // GENERIC_WRITE alone gives O_WRONLY. GENERIC_READ with CREATE_ALWAYS gives O_RDWR, because of
    // the truncation; no access at all with OPEN_EXISTING gives O_RDONLY. The descriptor may thus
    // allow more than was asked for, so OpenFile is given canRead and canWrite, and the calls
    // below test those.
    const int mode = hostWrites ? (canRead || !canWrite ? O_RDWR : O_WRONLY) : O_RDONLY;
    // Applies only when the open creates the file, and the process umask narrows it further. A new
    // 0444 file can still be written through this first descriptor.
    const mode_t permissions = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const unit::RegularOpen opened = unit::RegularFile::Open(path->host, mode | disposition, permissions);
    // CheckOpen looked at the path earlier; this catches a special file found at the open itself.
    if (!opened.special.empty())
        return FailHandle(UnitFileSystem::RefuseSpecial(devicePath, opened.special));
    if (!opened.ok())
        return FailHandle(opened.error == ELOOP ? ERROR_ACCESS_DENIED : UnitFileSystem::ErrorFromErrno(opened.error));
    const HANDLE handle =
        FileHandleTable::Instance().AddFile(std::make_shared<OpenFile>(opened.fd, canRead, canWrite));
    if (handle == INVALID_HANDLE_VALUE)
        return handle;
    // Taken from the path as resolved before the open, since afterwards the file exists either
    // way. ERROR_ALREADY_EXISTS comes with a valid handle here: callers must test the handle, not
    // the last error, for failure.
    const bool existed = path->exists;
    SetLastError(existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID)
{
    // Cleared before any check, so a call refused for its handle or arguments reports 0 bytes.
    if (bytesRead)
        *bytesRead = 0;
    const std::shared_ptr<OpenFile> file = FileFor(handle);
    if (!file)
        return FALSE;
    if (!buffer && bytesToRead > 0)
        return UnitFileSystem::Fail(ERROR_INVALID_PARAMETER);
    if (!file->CanRead())
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    DWORD total = 0;
    // read may return fewer bytes than asked, so the loop goes on until the request is met or the
    // file ends. A signal that interrupts it (EINTR) only causes another try. With bytesToRead 0
    // the loop is skipped and the call succeeds.
    while (total < bytesToRead) {
        const ssize_t got = ::read(file->Descriptor(), static_cast<char*>(buffer) + total, bytesToRead - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return UnitFileSystem::FailFromErrno();
        if (got == 0)
            break;  // end of file: success with fewer bytes, as on CE
        total += static_cast<DWORD>(got);
    }
    if (bytesRead)
        *bytesRead = total;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID)
{
    if (bytesWritten)
        *bytesWritten = 0;
    const std::shared_ptr<OpenFile> file = FileFor(handle);
    if (!file)
        return FALSE;
    if (!buffer && bytesToWrite > 0)
        return UnitFileSystem::Fail(ERROR_INVALID_PARAMETER);
    if (!file->CanWrite())
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    DWORD total = 0;
    while (total < bytesToWrite) {
        const ssize_t put = ::write(file->Descriptor(), static_cast<const char*>(buffer) + total, bytesToWrite - total);
        if (put < 0 && errno == EINTR)
            continue;
        // The count written so far is reported even on failure: if 1000 of 4096 bytes went out
        // before the error, *bytesWritten is 1000. A return of 0 sets no errno, so it is given an
        // error of its own.
        if (put <= 0) {
            if (bytesWritten)
                *bytesWritten = total;
            return put == 0 ? UnitFileSystem::Fail(ERROR_DISK_FULL) : UnitFileSystem::FailFromErrno();
        }
        total += static_cast<DWORD>(put);
    }
    if (bytesWritten)
        *bytesWritten = total;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod)
{
    const std::shared_ptr<OpenFile> file = FileFor(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Must come before kWhence is indexed: FILE_BEGIN, FILE_CURRENT and FILE_END are 0, 1 and 2,
    // and DWORD cannot be negative.
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high part the distance is a signed 32-bit number, as on CE.
    const off_t offset = distanceHigh ? static_cast<off_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                           static_cast<DWORD>(distance))
                                      : static_cast<off_t>(distance);
    // With a high part, the low half is taken as unsigned so its sign does not spill into the
    // upper bits: distance -1 with high 0 means 4294967295, while without a high part it means one
    // byte back.
    const off_t position = ::lseek(file->Descriptor(), offset, kWhence[moveMethod]);
    if (position < 0) {
        // moveMethod has already been checked, so EINVAL is taken to mean a position before the
        // start of the file.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : UnitFileSystem::ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    // A position of 0x100000005 stores 1 here and returns 5. Without the pointer the caller gets
    // the low half only.
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);  // tells a position of 0xFFFFFFFF from a failure
    return static_cast<DWORD>(static_cast<std::uint64_t>(position) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    const std::shared_ptr<OpenFile> file = FileFor(handle);
    struct stat st {};
    if (!file)
        return INVALID_FILE_SIZE;
    if (::fstat(file->Descriptor(), &st) != 0) {
        UnitFileSystem::FailFromErrno();
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // A size whose low half is 0xFFFFFFFF looks like INVALID_FILE_SIZE; the cleared last error
    // marks it as a real size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE handle)
{
    const std::shared_ptr<OpenFile> file = FileFor(handle);
    if (!file)
        return FALSE;
    // Returns once the host has finished fsync. Write access is not required here, unlike in
    // SetEndOfFile.
    return ::fsync(file->Descriptor()) == 0 ? TRUE : UnitFileSystem::FailFromErrno();
}

BOOL SetEndOfFile(HANDLE handle)
{
    const std::shared_ptr<OpenFile> file = FileFor(handle);
    if (!file)
        return FALSE;
    if (!file->CanWrite())
        return UnitFileSystem::Fail(ERROR_ACCESS_DENIED);
    // Seeking by 0 from the current place reads the position without moving it. ftruncate then
    // cuts or extends the file to that length: at position 100 a 300-byte file shrinks to 100, at
    // position 500 it grows to 500 with zeros. The position itself stays the same.
    const off_t position = ::lseek(file->Descriptor(), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(file->Descriptor(), position) != 0)
        return UnitFileSystem::FailFromErrno();
    return TRUE;
}
