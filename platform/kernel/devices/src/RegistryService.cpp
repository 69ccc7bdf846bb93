/*
 * Serves the registry to programs and to the host from one in-memory tree that is written back to
 * a file. Programs work through handles kept per process, which resolve() turns into a key id and
 * a path for the trace; the host names keys by path, which hostKey() turns into the same pair.
 * After a successful change the code writes a trace line and calls commit(), which saves only if
 * the registry's revision has moved. load() must run first, because it sets the revision that
 * commit() compares with and decides whether the file may be written.
 */
#include "RegistryService.h"

#include <devices/RegistryFile.h>
#include <devices/RegistryTrace.h>

#include <protocol/Messages.h>

namespace p = protocol;

namespace unitkernel {
namespace {

HKEY toHkey(std::uint64_t value) { return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(value)); }

std::string_view withoutLeadingBackslashes(std::string_view text)
{
    while (!text.empty() && text.front() == '\\')
        text.remove_prefix(1);
    return text;
}

DWORD sizeOf(const std::vector<std::uint8_t>& data) { return static_cast<DWORD>(data.size()); }

}  // namespace

RegistryService::RegistryService(Kernel& kernel, std::filesystem::path file)
    : m_kernel(kernel), m_file(std::move(file))
{
}

void RegistryService::load()
{
    const unit::RegistryLoadResult result = unit::RegistryFile::Load(m_file, m_registry);
    // Loading may itself move the revision; taking it afterwards keeps commit() from rewriting an
    // unchanged file.
    m_savedRevision = m_registry.Revision();
    const std::string name = m_file.string();
    if (!result.found) {
        m_kernel.log("kernel", "registry: " + name + " does not exist yet; the registry starts empty");
    } else if (!result.readable) {
        // Overwriting a file we could not read would destroy whatever it holds.
        m_fileLocked = true;
        m_kernel.log("kernel", "registry: cannot read " + name + " (" + result.error +
                                   "); it is left untouched and changes are kept in memory only");
    }
    for (const unit::RegistryFileProblem& problem : result.problems) {
        // A problem without a line number, given as zero, is logged without the line part.
        const std::string where = problem.line > 0 ? " line " + std::to_string(problem.line) : "";
        m_kernel.log("kernel", "registry: " + name + where + ": " + problem.message);
    }
}

// Returns true when the file is up to date, including when there was nothing to save. After a
// failed save the saved revision stays behind, so the next call tries again even without a new
// change.
bool RegistryService::commit()
{
    if (m_registry.Revision() == m_savedRevision)
        return true;
    if (m_fileLocked)
        return false;
    std::string error;
    if (!unit::RegistryFile::Save(m_registry, m_file, &error)) {
        // Reported once per run of failures; every later change tries again.
        if (!m_saveFailureLogged)
            m_kernel.log("kernel", "registry: cannot save " + m_file.string() + ": " + error);
        m_saveFailureLogged = true;
        return false;
    }
    m_savedRevision = m_registry.Revision();
    m_saveFailureLogged = false;
    return true;
}

// Drops all keys the process left open; the keys themselves stay in the registry.
void RegistryService::processEnded(ProcessId process) { m_processes.erase(process); }

// Builds the path shown in traces. "Software" and "\App" give "Software\App", an empty parent
// gives just "App", and an empty subkey gives the parent unchanged.
std::string RegistryService::joinPath(const std::string& parent, std::string_view subKey)
{
    const std::string_view rest = withoutLeadingBackslashes(subKey);
    if (parent.empty())
        return std::string(rest);
    if (rest.empty())
        return parent;
    return parent + "\\" + std::string(rest);
}

LONG RegistryService::resolve(ProcessId process, std::uint64_t handle, OpenKey& out) const
{
    // Root handles are valid in every process and need no opening, so they are tried before the
    // process's own table. Their path is empty, so traced paths begin below the root.
    if (const auto root = unit::Registry::RootForHandle(toHkey(handle))) {
        out = OpenKey{unit::Registry::RootKey(*root), ""};
        return ERROR_SUCCESS;
    }
    const auto owner = m_processes.find(process);
    if (owner == m_processes.end())
        return ERROR_INVALID_HANDLE;
    // Handles are looked up only in the caller's own table, so a key opened by another process
    // cannot be reached through its number.
    const auto key = owner->second.keys.find(handle);
    if (key == owner->second.keys.end())
        return ERROR_INVALID_HANDLE;
    out = key->second;
    return ERROR_SUCCESS;
}

void RegistryService::traceWrite(const std::string& exe, const std::string& what)
{
    m_kernel.trace("reg " + exe + " " + what);
}

void RegistryService::openKey(RequestContext& ctx, std::uint64_t key, const std::string& subKey, bool create)
{
    p::RegOpenKeyReply reply;
    OpenKey parent;
    reply.error = static_cast<std::uint32_t>(resolve(ctx.processId(), key, parent));
    ProcessKeys& keys = m_processes[ctx.processId()];
    // The limit is checked before the registry is touched, so a refused call does not create a
    // key.
    if (reply.error == ERROR_SUCCESS && keys.keys.size() >= kMaxOpenKeys)
        reply.error = ERROR_TOO_MANY_OPEN_FILES;
    unit::Registry::KeyId id = unit::Registry::kNoKey;
    bool created = false;
    if (reply.error == ERROR_SUCCESS)
        reply.error = static_cast<std::uint32_t>(create ? m_registry.CreateKey(parent.id, subKey, &id, &created)
                                                        : m_registry.OpenKey(parent.id, subKey, &id));
    if (reply.error != ERROR_SUCCESS) {
        ctx.reply(reply);
        return;
    }
    const std::uint64_t handle = keys.next;
    // The counter only moves forward, so a closed handle's number is not handed out again: after N
    // comes N+4, even if N has been closed. A stale handle therefore fails instead of naming a
    // newer key.
    keys.next += 4;
    keys.keys[handle] = OpenKey{id, joinPath(parent.path, subKey)};
    // Opening an existing key changes nothing, so only a key that was really created is traced and
    // saved.
    if (created) {
        traceWrite(ctx.exe(), keys.keys[handle].path + " created");
        commit();
    }
    reply.key = handle;
    reply.created = created;
    ctx.reply(reply);
}

// The reply carries the result of the change in memory. Whether the file could be saved is not
// reported here; a program learns that through the flush request.
void RegistryService::setValue(RequestContext& ctx, std::uint64_t key, const std::string& name, DWORD type,
                               const std::vector<std::uint8_t>& data)
{
    p::RegSetValueReply reply;
    OpenKey open;
    LONG rc = resolve(ctx.processId(), key, open);
    if (rc == ERROR_SUCCESS)
        rc = m_registry.SetValue(open.id, name, type, data.data(), sizeOf(data));
    if (rc == ERROR_SUCCESS) {
        m_kernel.trace(unit::FormatRegistryWriteTrace(ctx.exe(), open.path, name, type, data.data(), sizeOf(data)));
        commit();
    }
    reply.error = static_cast<std::uint32_t>(rc);
    ctx.reply(reply);
}

void RegistryService::registerHandlers()
{
    m_kernel.handle<p::RegOpenKeyRequest>([this](RequestContext& ctx, const p::RegOpenKeyRequest& r) {
        openKey(ctx, r.key, r.subKey, r.create);
    });
    m_kernel.handle<p::RegQueryValueRequest>([this](RequestContext& ctx, const p::RegQueryValueRequest& r) {
        p::RegQueryValueReply reply;
        OpenKey open;
        LONG rc = resolve(ctx.processId(), r.key, open);
        const unit::RegistryValue* value = nullptr;
        // A key can be deleted while a handle to it is still open. This check makes such a handle
        // answer as invalid, where a live key without the value answers file not found.
        if (rc == ERROR_SUCCESS && !m_registry.IsKey(open.id))
            rc = ERROR_INVALID_HANDLE;
        if (rc == ERROR_SUCCESS && (value = m_registry.FindValue(open.id, r.name)) == nullptr)
            rc = ERROR_FILE_NOT_FOUND;
        if (value != nullptr) {
            reply.type = value->type;
            reply.data = value->data;
        }
        reply.error = static_cast<std::uint32_t>(rc);
        ctx.reply(reply);
    });
    m_kernel.handle<p::RegSetValueRequest>([this](RequestContext& ctx, const p::RegSetValueRequest& r) {
        setValue(ctx, r.key, r.name, r.type, r.data);
    });
    m_kernel.handle<p::RegDeleteValueRequest>([this](RequestContext& ctx, const p::RegDeleteValueRequest& r) {
        OpenKey open;
        LONG rc = resolve(ctx.processId(), r.key, open);
        if (rc == ERROR_SUCCESS && (rc = m_registry.DeleteValue(open.id, r.name)) == ERROR_SUCCESS) {
            // The unnamed default value is traced as "@", so deleting it from Software\App gives
            // "Software\App\@ = -".
            traceWrite(ctx.exe(), joinPath(open.path, "") + "\\" + (r.name.empty() ? "@" : r.name) + " = -");
            commit();
        }
        p::RegDeleteValueReply reply;
        reply.error = static_cast<std::uint32_t>(rc);
        ctx.reply(reply);
    });
    m_kernel.handle<p::RegDeleteKeyRequest>([this](RequestContext& ctx, const p::RegDeleteKeyRequest& r) {
        OpenKey open;
        LONG rc = resolve(ctx.processId(), r.key, open);
        // The subkey is named relative to the open key, and the trace joins the two paths the same
        // way openKey() does.
        if (rc == ERROR_SUCCESS && (rc = m_registry.DeleteKey(open.id, r.subKey)) == ERROR_SUCCESS) {
            traceWrite(ctx.exe(), joinPath(open.path, r.subKey) + " deleted");
            commit();
        }
        p::RegDeleteKeyReply reply;
        reply.error = static_cast<std::uint32_t>(rc);
        ctx.reply(reply);
    });
    m_kernel.handle<p::RegCloseKeyRequest>([this](RequestContext& ctx, const p::RegCloseKeyRequest& r) {
        p::RegCloseKeyReply reply;
        // Closing a root handle has no effect and leaves the reply's error at its default, as
        // roots are not in any table. For other handles erase() tells whether there was an entry,
        // so closing the same one twice gives an invalid handle error.
        if (!unit::Registry::RootForHandle(toHkey(r.key))) {
            auto owner = m_processes.find(ctx.processId());
            const bool known = owner != m_processes.end() && owner->second.keys.erase(r.key) == 1;
            reply.error = known ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
        }
        ctx.reply(reply);
    });
    m_kernel.handle<p::RegFlushKeyRequest>([this](RequestContext& ctx, const p::RegFlushKeyRequest& r) {
        OpenKey open;
        LONG rc = resolve(ctx.processId(), r.key, open);
        // The handle only has to be valid: the whole registry is saved, not just this key. Changes
        // that cannot be written, also because the file is locked, give a general failure.
        if (rc == ERROR_SUCCESS && !commit())
            rc = ERROR_GEN_FAILURE;
        p::RegFlushKeyReply reply;
        reply.error = static_cast<std::uint32_t>(rc);
        ctx.reply(reply);
    });
}

// ---- host set-up ----

LONG RegistryService::hostKey(std::string_view path, bool create, OpenKey& out)
{
    // The first part of the path is taken as the root if it is a known root name; otherwise the
    // whole path lies under LocalMachine. For "Software\App" the cut is at 8, "Software" is tried
    // as a root name, and when that fails the path stays whole. Without a backslash the entire
    // text is tried.
    path = withoutLeadingBackslashes(path);
    unit::RegistryRoot root = unit::RegistryRoot::LocalMachine;
    const std::size_t cut = path.find('\\');
    if (const auto named = unit::Registry::RootForName(path.substr(0, cut))) {
        root = *named;
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    out.path = std::string(withoutLeadingBackslashes(path));
    const unit::Registry::KeyId parent = unit::Registry::RootKey(root);
    bool created = false;
    const LONG rc = create ? m_registry.CreateKey(parent, out.path, &out.id, &created)
                           : m_registry.OpenKey(parent, out.path, &out.id);
    // Changes made by the host are traced under the name "unit", where a program's would show its
    // exe name.
    if (rc == ERROR_SUCCESS && created)
        traceWrite("unit", out.path + " created");
    return rc;
}

LONG RegistryService::hostSetValue(std::string_view key, std::string_view name, DWORD type, const BYTE* data,
                                   DWORD size)
{
    OpenKey open;
    LONG rc = hostKey(key, true, open);
    if (rc == ERROR_SUCCESS && (rc = m_registry.SetValue(open.id, name, type, data, size)) == ERROR_SUCCESS)
        m_kernel.trace(unit::FormatRegistryWriteTrace("unit", open.path, name, type, data, size));
    // Called even on failure, because hostKey() may already have created the key before setting
    // the value failed.
    commit();
    return rc;
}

LONG RegistryService::hostCreateKey(std::string_view key)
{
    OpenKey open;
    const LONG rc = hostKey(key, true, open);
    commit();
    return rc;
}

LONG RegistryService::hostDeleteValue(std::string_view key, std::string_view name)
{
    OpenKey open;
    // Opened without creating, so deleting from a key that does not exist returns an error and
    // leaves no new key behind.
    LONG rc = hostKey(key, false, open);
    if (rc == ERROR_SUCCESS && (rc = m_registry.DeleteValue(open.id, name)) == ERROR_SUCCESS) {
        traceWrite("unit", open.path + "\\" + (name.empty() ? std::string("@") : std::string(name)) + " = -");
        commit();
    }
    return rc;
}

LONG RegistryService::hostDeleteKey(std::string_view key)
{
    OpenKey root;
    std::string_view path = withoutLeadingBackslashes(key);
    const std::size_t cut = path.rfind('\\');
    // The key is deleted from its parent, so that the parent itself stays.
    const std::string_view parentPath = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
    // For "Software\App\Old" the cut is at 12: the parent is "Software\App" and the leaf "Old".
    // Without a backslash the parent path is empty and the whole text is the leaf.
    const std::string_view leaf = cut == std::string_view::npos ? path : path.substr(cut + 1);
    LONG rc = hostKey(parentPath, false, root);
    if (rc == ERROR_SUCCESS && (rc = m_registry.DeleteKey(root.id, leaf)) == ERROR_SUCCESS) {
        traceWrite("unit", joinPath(root.path, leaf) + " deleted");
        commit();
    }
    return rc;
}

}  // namespace unitkernel
