/*
 * Defines the single Global object, constant-initialised before any dynamic initialiser runs.
 */
#include "wardkeep/settings/CGlobal.h"

constinit CGlobal Global;
