// The state of a running unit as the console shows it (see ConsoleBackend::stateJson): the
// unit, Wardkeep's settings record and whether it is being saved, the device fields, the programs, the window stack and the
// deployment table. Read on the kernel's
// thread, afresh on each call.
#pragma once

#include "runner/UnitSession.h"

#include <console/JsonWriter.h>

#include <string>

namespace sim {

class UnitStateJson {
public:
    static constexpr const char* settingsFile = "\\DataStorage\\SConfig.cfg";
    static constexpr std::size_t settingsSize = 96;

    static std::string build(UnitSession& session);
    // "YYYY-MM-DD HH:MM:SS", as "unit"."clock" shows the local time.
    static std::string clockText(const unitkernel::LocalTime& t);

private:
    static void unitPart(UnitSession& session, unitconsole::JsonWriter& json);
    static void settingsPart(UnitSession& session, unitconsole::JsonWriter& json);
    static void settingsSavingPart(UnitSession& session, unitconsole::JsonWriter& json);
    static void hardwarePart(UnitSession& session, unitconsole::JsonWriter& json);
    static void programsPart(UnitSession& session, unitconsole::JsonWriter& json);
    static void windowsPart(UnitSession& session, unitconsole::JsonWriter& json);
    static void deploymentPart(UnitSession& session, unitconsole::JsonWriter& json);
    static void window(UnitSession& session, unitkernel::WindowHandle handle, unitconsole::JsonWriter& json, int depth);
};

}  // namespace sim
