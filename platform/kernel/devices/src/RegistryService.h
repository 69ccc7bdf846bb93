// The unit's registry in the kernel: one Registry for every program, the HKEY handles each
// process holds, the Reg* requests, and the file it lives in. The file is read once at power-on
// (skipped lines are reported with their numbers) and rewritten atomically after every change,
// so a crash or a reset never loses a write that was answered.
#pragma once

#include "kernel/Kernel.h"

#include <devices/Registry.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace unitkernel {

class RegistryService {
public:
    RegistryService(Kernel& kernel, std::filesystem::path file);

    // Reads the file (a new unit without one starts empty) and logs what it had to skip.
    void load();
    void registerHandlers();
    void processEnded(ProcessId process);

    unit::Registry& registry() { return m_registry; }
    // Saves when something changed since the last save; false (logged) when that failed.
    bool commit();

    // Host set-up: a key path such as "\Platform\OS" under HKEY_LOCAL_MACHINE, or starting
    // with "HKEY_CURRENT_USER\" for the other root. Saved at once.
    LONG hostSetValue(std::string_view key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
    LONG hostCreateKey(std::string_view key);
    LONG hostDeleteValue(std::string_view key, std::string_view name);
    LONG hostDeleteKey(std::string_view key);

    static constexpr std::size_t kMaxOpenKeys = 16384;  // per process

private:
    // A key as a process holds it: its id and the path as the caller wrote it (for the trace).
    struct OpenKey {
        unit::Registry::KeyId id = unit::Registry::kNoKey;
        std::string path;
    };
    struct ProcessKeys {
        std::map<std::uint64_t, OpenKey> keys;
        std::uint64_t next = 0x1000;
    };

    LONG resolve(ProcessId process, std::uint64_t handle, OpenKey& out) const;
    LONG hostKey(std::string_view path, bool create, OpenKey& out);
    void traceWrite(const std::string& exe, const std::string& line);

    void openKey(RequestContext& ctx, std::uint64_t key, const std::string& subKey, bool create);
    void setValue(RequestContext& ctx, std::uint64_t key, const std::string& name, DWORD type,
                  const std::vector<std::uint8_t>& data);

    static std::string joinPath(const std::string& parent, std::string_view subKey);

    Kernel& m_kernel;
    std::filesystem::path m_file;
    unit::Registry m_registry;
    std::map<ProcessId, ProcessKeys> m_processes;
    std::uint64_t m_savedRevision = 0;
    // The file exists but could not be read: it is never overwritten, changes stay in memory.
    bool m_fileLocked = false;
    bool m_saveFailureLogged = false;
};

}  // namespace unitkernel
