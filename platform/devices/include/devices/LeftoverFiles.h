// The temporary files that a write in progress keeps beside its target, and their removal when
// the unit starts again after a cut:
//
//     .NAME.part-PID-N   a copy (CopyFile, MoveFile across folders) by process PID, its Nth
//     .NAME.tmp-PID      an atomic replacement (AtomicFile: registry.reg, unit.conf ...)
//
// Both are renamed over NAME once complete, so one that is still there is what a power cut, a
// crash or a kill left behind: nothing will ever finish it. A boot removes them. Only regular
// files whose names match exactly are touched, never a link or a folder, and never the file of a
// process that is still alive (a PID is only reused by chance, and then the file goes at a later
// boot).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace unit {

struct LeftoverSweep {
    std::vector<std::filesystem::path> removed;
    std::vector<std::string> problems;  // folders that could not be read, files that could not go
};

class LeftoverFiles {
public:
    static std::filesystem::path CopyTemporary(const std::filesystem::path& target, long pid, unsigned number);
    static std::filesystem::path ReplaceTemporary(const std::filesystem::path& target, long pid);
    // The PID in a leftover's name, or 0 when the name is not one of the two forms.
    static long LeftoverPid(std::string_view fileName);

    // Removes the leftovers in `folder`, and with `recursive` in every folder below it (links are
    // never followed). A missing folder is no problem.
    static void Sweep(const std::filesystem::path& folder, bool recursive, LeftoverSweep& sweep);
    // One line for the log: "removed 2 temporary files left by an interrupted write: A, B".
    static std::string Describe(const LeftoverSweep& sweep);
};

}  // namespace unit
