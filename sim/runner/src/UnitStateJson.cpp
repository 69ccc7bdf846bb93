/*
 * Describes the whole state of a session as one JSON object for the console. build opens the
 * object and lets each part add its own key to the same writer, so the order of the calls is the
 * order of the keys, and each part must close what it opens. Part of the data comes from files
 * under the unit root (registry, settings file, installed programs), the rest from the live
 * session and its kernel. Data that cannot be had becomes null, an empty text or false instead of
 * failing the whole document.
 */
#include "runner/UnitStateJson.h"

#include "devices/RegistryFile.h"
#include "layout/RegistrySeed.h"
#include "devices/NameCase.h"
#include "devices/ProgramManifest.h"
#include "layout/ProgramDeployment.h"
#include "runner/DeviceFieldValues.h"
#include "runner/DeviceFiles.h"

#include <cstdio>
#include <set>

namespace sim {

namespace {

// Top windows have depth 0. A window at depth 16 is still written, but with an empty child list,
// which also ends the recursion if the child links form a loop.
constexpr int maxWindowDepth = 16;

std::string plainHex(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        char pair[3];
        // The cast matters where char is signed: byte 0x80 would widen to ffffff80, and the
        // three-byte buffer would cut that to "ff" instead of "80".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

}  // namespace

// Zero-padded to a fixed layout for ordinary four-digit years. The clock control uses the same
// text in its answers, so a change here shows up in both places.
std::string UnitStateJson::clockText(const unitkernel::LocalTime& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{t.year}, unsigned{t.month},
                  unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute}, unsigned{t.second});
    return text;
}

std::string UnitStateJson::build(UnitSession& session)
{
    unitconsole::JsonWriter json;
    json.beginObject();
    unitPart(session, json);
    settingsPart(session, json);
    settingsSavingPart(session, json);
    hardwarePart(session, json);
    programsPart(session, json);
    windowsPart(session, json);
    deploymentPart(session, json);
    json.endObject();
    return json.str();
}

void UnitStateJson::unitPart(UnitSession& session, unitconsole::JsonWriter& json)
{
    // The model is read from the registry file, not from the running kernel; if none is found
    // there, the value is an empty string and the key stays present.
    unit::Registry registry;
    unit::RegistryFile::Load(session.root().registryFile(), registry);
    json.key("unit").beginObject();
    json.key("model").value(RegistrySeed::model(registry).value_or(""));
    json.key("clock").value(clockText(session.kernel().localTime()));
    json.key("uptimeMs").value(static_cast<std::uint64_t>(session.kernel().now()));
    json.key("root").value(session.root().root().string());
    json.endObject();
}

void UnitStateJson::settingsPart(UnitSession& session, unitconsole::JsonWriter& json)
{
    std::string error;
    const std::optional<std::string> bytes = DeviceFiles(session.root().deviceTree()).read(settingsFile, error);
    json.key("settings");
    // A settings file of the wrong size is treated like a missing one, so a reader gets either the
    // full hex image or null.
    if (!bytes || bytes->size() != settingsSize) {
        json.null();
        return;
    }
    json.beginObject().key("source").value("file").key("hex").value(plainHex(*bytes)).endObject();
}

// {"saved": false, "reason": "\DataStorage is missing", "sinceMs": 1200, "failures": 3} while
// Wardkeep's saves fail ({"saved": true, "reason": null, ...} otherwise): every change made
// meanwhile is lost at the next power-on.
void UnitStateJson::settingsSavingPart(UnitSession& session, unitconsole::JsonWriter& json)
{
    // The state is copied once, so all four fields describe the same moment.
    const SettingsSaveState state = session.settingsSave().state();
    json.key("settingsSaving").beginObject();
    json.key("saved").value(state.saved);
    json.key("reason");
    if (state.saved) {
        json.null();
    } else {
        json.value(state.reason);
    }
    json.key("sinceMs");
    if (state.saved) {
        json.null();
    } else {
        json.value(state.sinceMs);
    }
    json.key("failures").value(state.failures);
    json.endObject();
}

void UnitStateJson::hardwarePart(UnitSession& session, unitconsole::JsonWriter& json)
{
    // DeviceFieldValues writes its keys straight into the object opened here, so the object has to
    // be open before the call and closed after it.
    json.key("hardware").beginObject();
    DeviceFieldValues(session).writeJson(json);
    json.endObject();
}

// The programs `unit init` lays out, whether each is in the device tree now (the phone link
// may be left out) and running, so the console can offer to start, close or kill each one.
void UnitStateJson::deploymentPart(UnitSession& session, unitconsole::JsonWriter& json)
{
    // The process list is taken once, so all programs are matched against the same moment.
    const std::vector<unitkernel::ProcessInfo> processes = session.kernel().processes();
    const DeviceFiles files(session.root().deviceTree());
    json.key("deployment").beginArray();
    for (const DeployedProgram& program : ProgramDeployment::all()) {
        // For "\A\B.exe" this gives "B.exe". Without a backslash find_last_of returns npos, and
        // npos + 1 wraps to 0, which keeps the whole path.
        const std::string exe = program.devicePath.substr(program.devicePath.find_last_of('\\') + 1);
        std::string error;
        const std::optional<DeviceFileState> file = files.state(program.devicePath, error);
        json.beginObject();
        json.key("path").value(program.devicePath);
        json.key("exe").value(exe);
        json.key("title").value(unit::ProgramManifest::Parse(program.manifest).Title());
        // A state that could not be read counts as not installed; the text in `error` is not
        // reported.
        json.key("installed").value(file.has_value() && file->exists);
        json.key("pids").beginArray();
        for (const unitkernel::ProcessInfo& p : processes) {
            // Matching goes by file name without regard to case, not by full path. A program
            // running twice therefore lists two pids, and a same-named program from another folder
            // is listed as well.
            if (p.alive && unit::EqualsNoCase(p.exe, exe)) {
                json.value(static_cast<std::uint64_t>(p.processId));
            }
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

void UnitStateJson::programsPart(UnitSession& session, unitconsole::JsonWriter& json)
{
    json.key("programs").beginArray();
    // Hanging is reported per thread; the set folds several hung threads of one process into a
    // single entry, so that `hung` can be answered per process.
    std::set<unitkernel::ProcessId> hung;
    for (const unitkernel::HungThread& t : session.kernel().hungThreads()) {
        hung.insert(t.processId);
    }
    for (const unitkernel::ProcessInfo& p : session.kernel().processes()) {
        // The kernel's list can still hold ended processes; just the living ones are shown.
        if (!p.alive) {
            continue;
        }
        json.beginObject();
        json.key("pid").value(static_cast<std::uint64_t>(p.processId));
        json.key("hostPid").value(p.hostPid);
        json.key("exe").value(p.exe);
        json.key("commandLine").value(p.commandLine);
        json.key("hung").value(hung.count(p.processId) != 0);
        json.endObject();
    }
    json.endArray();
}

void UnitStateJson::windowsPart(UnitSession& session, unitconsole::JsonWriter& json)
{
    json.key("windows").beginArray();
    // The array follows the kernel's z-order, so the order of its entries carries meaning for the
    // reader.
    for (const unitkernel::WindowHandle handle : session.kernel().zOrder()) {
        window(session, handle, json, 0);
    }
    json.endArray();
}

void UnitStateJson::window(UnitSession& session, unitkernel::WindowHandle handle, unitconsole::JsonWriter& json,
                           int depth)
{
    // A handle can have lost its window since it was listed. Nothing has been written yet at this
    // point, so leaving here keeps the surrounding array well formed.
    const std::optional<unitkernel::WindowInfo> w = session.kernel().window(handle);
    if (!w) {
        return;
    }
    json.beginObject();
    json.key("hwnd").value(static_cast<std::uint64_t>(w->handle));
    json.key("title").value(w->title);
    json.key("class").value(w->className);
    json.key("pid").value(static_cast<std::uint64_t>(w->processId));
    json.key("exe").value(w->ownerExe);
    json.key("visible").value(w->visible);
    json.key("enabled").value(w->enabled);
    json.key("foreground").value(session.kernel().foregroundWindow() == w->handle);
    // The four numbers are edges in the order left, top, right, bottom, not a position with width
    // and height.
    json.key("rect").beginArray().value(w->rect.left).value(w->rect.top).value(w->rect.right).value(w->rect.bottom).endArray();
    // The key is written even at the depth limit, so each window object has the same shape.
    json.key("children").beginArray();
    if (depth < maxWindowDepth) {
        for (const unitkernel::WindowHandle child : session.kernel().children(handle)) {
            window(session, child, json, depth + 1);
        }
    }
    json.endArray();
    json.endObject();
}

}  // namespace sim
