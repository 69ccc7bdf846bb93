// Homedeck's process-wide objects. They are constructed, in this order, before the
// application object's InitInstance runs and live until the process ends.
#pragma once

#include "core/CAudioConfig.h"
#include "core/CConfigInfo.h"
#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "core/CHomedeckMessages.h"
#include "core/CHomedeckStartup.h"
#include "core/CPlayListFiles.h"

extern CHomedeckMessages g_HomedeckMessages;
extern CConfigInfo g_ConfigInfo;       // loads "\DataStorage\Homedeck.cfg" as it is constructed
extern CAudioConfig g_AudioConfig;
extern CGlobal Global;
extern CGui_Main g_CGui_Main;
extern CPlayListFiles g_PlayListFiles;
extern CHomedeckStartup g_HomedeckStartup;
