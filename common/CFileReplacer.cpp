#include "common/CFileReplacer.h"

#include <ce/windows.h>

std::string CFileReplacer::TemporaryPathFor(const char* target)
{
    return std::string(target) + ".tmp";
}

bool CFileReplacer::WriteReplacing(const char* target, const void* data, DWORD size)
{
    const std::string temporary = TemporaryPathFor(target);
    HANDLE file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    // A named pipe (or the like) left under the temporary name refuses the create, and no save
    // would ever get through again: it goes, and the create is tried once more.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && DeleteFile(temporary.c_str())) {
        file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool complete = WriteFile(file, data, size, &written, nullptr) && written == size && FlushFileBuffers(file);
    complete = CloseHandle(file) && complete;
    if (!complete) {
        DeleteFile(temporary.c_str());
        return false;
    }
    return Commit(temporary, target);
}

bool CFileReplacer::CopyReplacing(const char* source, const char* target)
{
    const std::string temporary = TemporaryPathFor(target);
    if (!CopyFile(source, temporary.c_str(), FALSE) || !FlushExisting(temporary.c_str())) {
        DeleteFile(temporary.c_str());
        return false;
    }
    return Commit(temporary, target);
}

bool CFileReplacer::FlushExisting(const char* path)
{
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool flushed = FlushFileBuffers(file);
    return CloseHandle(file) && flushed;
}

bool CFileReplacer::Commit(const std::string& temporary, const char* target)
{
    if (!MoveFileEx(temporary.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFile(temporary.c_str());
        return false;
    }
    return true;
}
