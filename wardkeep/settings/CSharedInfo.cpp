#include "wardkeep/settings/CSharedInfo.h"

// constinit: the settings are loaded during Wardkeep's static initialisation, so the record
// must be in place (all zero) before any dynamic initialiser runs.
constinit CSharedInfo g_CSharedInfo{};
