// Replaces a file so that a power cut at any moment leaves either the old file or the new
// one, never none and never a torn one: the new content goes to a temporary file in the same
// folder, is flushed to the storage, and is then renamed over the target in one step.
#pragma once

#include <ce/wintypes.h>

#include <string>

class CFileReplacer {
public:
    // Replaces target by size bytes of data.
    static bool WriteReplacing(const char* target, const void* data, DWORD size);

    // Replaces target by a copy of source; target is left as it was when source is missing.
    static bool CopyReplacing(const char* source, const char* target);

    // "<target>.tmp": the same folder, so the rename never crosses devices.
    static std::string TemporaryPathFor(const char* target);

private:
    static bool FlushExisting(const char* path);
    static bool Commit(const std::string& temporary, const char* target);
};
