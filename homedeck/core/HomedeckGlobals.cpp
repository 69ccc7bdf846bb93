#include "core/HomedeckGlobals.h"

// One translation unit, so the objects are constructed in the order written here.
CHomedeckMessages g_HomedeckMessages;
CConfigInfo g_ConfigInfo;
CAudioConfig g_AudioConfig;
CGlobal Global(g_HomedeckMessages);
CGui_Main g_CGui_Main(Global);
CPlayListFiles g_PlayListFiles(g_AudioConfig, g_HomedeckMessages);
CHomedeckStartup g_HomedeckStartup(Global, g_ConfigInfo);
