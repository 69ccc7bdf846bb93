#include "app/HomedeckShell.h"

#include "app/CHomedeckApp.h"
#include "coordination/CPhoneLinkSession.h"
#include "coordination/CVoiceCommands.h"
#include "core/HomedeckGlobals.h"

// Constructed before main; the window object registers the home screen's font file here.
CBrowserWnd g_BrowserWnd;
CShellSeams g_ShellSeams(Global, g_BrowserWnd, g_PhoneLink, g_CVoiceCommands);
CHomedeckApp theApp;
