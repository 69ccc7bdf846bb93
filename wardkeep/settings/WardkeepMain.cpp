// Wardkeep, the unit's system manager. The program initialises itself (message ids, settings)
// in a static initialiser ahead of the application object, so that both are ready before the
// framework calls InitInstance.
#include "wardkeep/settings/CWardkeepApp.h"
#include "wardkeep/settings/CWardkeepServer.h"

namespace {

const bool g_bProgramInitialised = (CWardkeepServer::InitializeProgram(), true);

}  // namespace

CWardkeepApp theApp;
