// The Windows API as the product sees it on desktop Windows (mingw-w64 headers).
//
// The product is written for Windows CE with narrow UTF-8 strings. Here it is built without
// UNICODE, so the TCHAR functions are the ANSI ones, and a handful of functions are replaced by
// the layer's own (src/), each named after the function it stands for:
//   - numbered messages broadcast to HWND_BROADCAST reach every top-level window, as on CE
//     (desktop Windows drops broadcasts of 0x400..0xBFFF);
//   - registry sub-keys may start with a backslash, as on CE;
//   - top-level windows get no caption or sizing border, as on the unit;
//   - GetCommandLine holds the arguments only, as on CE;
//   - text and font names are UTF-8 and go through the W functions.
// The CE-only functions (NKDbgPrintf, CeSetThreadPriority, CeGetThreadPriority, SHLoadDIBitmap,
// TransparentImage, CloseToolhelp32Snapshot) are provided by the layer as well.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
#include <mmsystem.h>
#include <tlhelp32.h>
#include <winioctl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- messages: broadcasts of numbered messages reach every top-level window ----
#undef PostMessage
#undef SendMessage
#undef SendNotifyMessage
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- windows: top-level windows without a caption ----
#undef CreateWindow
#undef CreateWindowEx
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// ---- processes: the command line without the program ----
#undef GetCommandLine
LPSTR GetCommandLine();

// ---- registry: sub-keys with a leading backslash ----
#undef RegOpenKeyEx
#undef RegCreateKeyEx
#undef RegDeleteKey
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM desired,
                    LPSECURITY_ATTRIBUTES attributes, PHKEY result, LPDWORD disposition);
LONG RegDeleteKey(HKEY key, LPCSTR subKey);

// ---- text: UTF-8 through the W functions ----
#undef TextOut
#undef ExtTextOut
#undef DrawText
#undef GetTextExtentPoint32
#undef GetTextExtentExPoint
#undef CreateFont
#undef CreateFontIndirect
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, int* fit, int* dx, LPSIZE size);
HFONT CreateFontIndirect(const LOGFONTA* logFont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

// ---- debug output: to the debugger, and to the file UNIT_DEBUG_LOG names when it is set (the
// unit keeps every program's debug output in its debug log) ----
#undef OutputDebugString
void OutputDebugString(LPCSTR text);

// ---- what only Windows CE has ----
// The CE kernel debug print (printf format), to the same places as OutputDebugString.
void NKDbgPrintf(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));
#define RETAILMSG(cond, printf_exp) ((cond) ? (NKDbgPrintf printf_exp), 1 : 0)
#define DEBUGMSG(cond, printf_exp) ((void)0)
// CE priorities: 0 (highest) .. 255 (lowest); threads start at 251.
BOOL CeSetThreadPriority(HANDLE thread, int priority);
int CeGetThreadPriority(HANDLE thread);
// The CE shell's bitmap-file loader: a BMP file by path; null when missing or damaged.
HBITMAP SHLoadDIBitmap(LPCSTR path);
// Colour-keyed copy from a DC or a bitmap.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparentColor);
BOOL CloseToolhelp32Snapshot(HANDLE snapshot);
// C file streams by path (the CE name of fopen in a narrow build).
#ifndef _tfopen
#define _tfopen std::fopen
#endif

// The coordinates of a mouse message (windowsx.h, whose other macros the product does not use).
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#endif
