// Every request between a client thread and the unit kernel, with its fields and its reply
// fields, declared once. Everything else (structs, encoders, the validating decoder, the
// request names) is generated from these lists.
//
// A field is F(kind, name, limit):
//   U8 U16 U32 I32 U64 I64 - plain little-endian integers (limit unused, write 0)
//   Bool                   - one byte, 0 or 1
//   Enum                   - a u32 that must be <= limit
//   Str                    - u32 length + UTF-8 bytes, at most limit bytes, no NUL inside
//   Bytes                  - u32 length + bytes, at most limit bytes
//   U64List                - u32 count + u64 values, at most limit values
//   StrList                - u32 count + Str values, at most limit values (each <= kMaxName bytes)
//
// Every reply starts with a u32 `error`: the thread's last error after the call (0 for none).
// The connection's first request is always Hello.
#pragma once

#include "protocol/DeviceRequests.h"
#include "protocol/Limits.h"
#include "protocol/ScreenRequests.h"

// ---- the requests ----
#define UNIT_REQUESTS(X)                                                                              \
    X(Hello)                                                                                          \
    X(ExitProcess)                                                                                    \
    X(ExitThread)                                                                                     \
    X(CreateProcess)                                                                                  \
    X(CreateThread)                                                                                   \
    X(GetExitCode)                                                                                    \
    X(TerminateProcess)                                                                               \
    X(OpenProcess)                                                                                    \
    X(SetPriority)                                                                                    \
    X(GetPriority)                                                                                    \
    X(ProcessList)                                                                                    \
    X(CreateMutex)                                                                                    \
    X(ReleaseMutex)                                                                                   \
    X(CreateEvent)                                                                                    \
    X(OpenEvent)                                                                                      \
    X(EventControl)                                                                                   \
    X(CloseHandle)                                                                                    \
    X(Wait)                                                                                           \
    X(Sleep)                                                                                          \
    X(GetTime)                                                                                        \
    X(SetTime)                                                                                        \
    X(DebugOutput)                                                                                    \
    X(RegisterMessage)                                                                                \
    X(CreateWindow)                                                                                   \
    X(DestroyWindow)                                                                                  \
    X(WindowInfo)                                                                                     \
    X(RelatedWindow)                                                                                  \
    X(FindWindow)                                                                                     \
    X(EnumWindows)                                                                                    \
    X(SetWindowText)                                                                                  \
    X(SetWindowLong)                                                                                  \
    X(SetWindowPos)                                                                                   \
    X(ShowWindow)                                                                                     \
    X(EnableWindow)                                                                                   \
    X(Activate)                                                                                       \
    X(SetFocus)                                                                                       \
    X(Capture)                                                                                        \
    X(WindowFromPoint)                                                                                \
    X(PostMessage)                                                                                    \
    X(PostQuit)                                                                                       \
    X(SendMessage)                                                                                    \
    X(Pump)                                                                                           \
    X(SetTimer)                                                                                       \
    X(KillTimer)                                                                                      \
    UNIT_DEVICE_REQUESTS(X)                                                                           \
    UNIT_SCREEN_REQUESTS(X)

// The reply of every request that may make the calling thread handle sent messages before it
// completes (sends, and window operations that notify windows): either one incoming message to
// dispatch (kind Sent; the thread answers with Pump carrying replyId), a retrieved message
// (kind Message), nothing (kind Empty, PeekMessage only) or the end of the call (kind Done).
// marshalled: a Sent message from another process whose pointer data travels in dwData and data
// (PointerMessages.h), the receiver's runtime points lParam at its own copy; the Done of a
// marshalled WM_GETTEXT, data holding the text for the sender's buffer.
#define UNIT_DELIVERY_FIELDS(F)                                                                       \
    F(Enum, kind, 3)                                                                                  \
    F(U64, id, 0)                                                                                     \
    F(U64, hwnd, 0)                                                                                   \
    F(U32, message, 0)                                                                                \
    F(U64, wParam, 0)                                                                                 \
    F(I64, lParam, 0)                                                                                 \
    F(U32, time, 0)                                                                                   \
    F(I32, ptX, 0)                                                                                    \
    F(I32, ptY, 0)                                                                                    \
    F(I64, result, 0)                                                                                 \
    F(U32, flags, 0)                                                                                  \
    F(Bool, marshalled, 0)                                                                            \
    F(U64, dwData, 0)                                                                                 \
    F(Bytes, data, protocol::kMaxCopyData)

// ---- processes and threads ----
// threadSerial is 0 for a process's main thread, else the serial its creator passed to CreateThread.
// spinWaitUs: how long the thread keeps looking for an answer from the kernel before it sleeps.
#define Hello_REQUEST(F) F(Str, token, protocol::kMaxToken) F(U64, threadSerial, 0)
#define Hello_REPLY(F)                                                                                \
    F(U32, processId, 0)                                                                              \
    F(U32, threadId, 0)                                                                               \
    F(Str, exeName, protocol::kMaxName) F(Str, modulePath, protocol::kMaxPath)                        \
    F(Str, commandLine, protocol::kMaxCommandLine) F(U32, spinWaitUs, 0)
// codeKnown is false when the process leaves by returning from main; the kernel then takes the
// code from the host process's exit status. There is no reply.
#define ExitProcess_REQUEST(F) F(U32, code, 0) F(Bool, codeKnown, 0)
#define ExitProcess_REPLY(F)
// There is no reply: the thread closes its connection.
#define ExitThread_REQUEST(F) F(U32, code, 0)
#define ExitThread_REPLY(F)
#define CreateProcess_REQUEST(F)                                                                      \
    F(Str, application, protocol::kMaxPath) F(Str, commandLine, protocol::kMaxCommandLine) F(U32, flags, 0)
#define CreateProcess_REPLY(F)                                                                        \
    F(Bool, ok, 0) F(U64, processHandle, 0) F(U64, threadHandle, 0) F(U32, processId, 0) F(U32, threadId, 0)
#define CreateThread_REQUEST(F) F(U64, serial, 0) F(U32, flags, 0)
#define CreateThread_REPLY(F) F(Bool, ok, 0) F(U64, handle, 0) F(U32, threadId, 0)
#define GetExitCode_REQUEST(F) F(U64, handle, 0)
#define GetExitCode_REPLY(F) F(Bool, ok, 0) F(U32, code, 0)
#define TerminateProcess_REQUEST(F) F(U64, handle, 0) F(U32, code, 0)
#define TerminateProcess_REPLY(F) F(Bool, ok, 0)
#define OpenProcess_REQUEST(F) F(U32, processId, 0)
#define OpenProcess_REPLY(F) F(U64, handle, 0)
#define SetPriority_REQUEST(F) F(U64, handle, 0) F(Enum, priority, 255)
#define SetPriority_REPLY(F) F(Bool, ok, 0)
#define GetPriority_REQUEST(F) F(U64, handle, 0)
#define GetPriority_REPLY(F) F(I32, priority, 0)
#define ProcessList_REQUEST(F)
#define ProcessList_REPLY(F)                                                                          \
    F(U64List, processIds, protocol::kMaxProcesses)                                                   \
    F(U64List, threadCounts, protocol::kMaxProcesses)                                                 \
    F(U64List, parentIds, protocol::kMaxProcesses) F(StrList, exeNames, protocol::kMaxProcesses)

// ---- kernel objects and waits ----
#define CreateMutex_REQUEST(F) F(Bool, hasName, 0) F(Str, name, protocol::kMaxName) F(Bool, initialOwner, 0)
#define CreateMutex_REPLY(F) F(U64, handle, 0)
#define ReleaseMutex_REQUEST(F) F(U64, handle, 0)
#define ReleaseMutex_REPLY(F) F(Bool, ok, 0)
#define CreateEvent_REQUEST(F)                                                                        \
    F(Bool, hasName, 0) F(Str, name, protocol::kMaxName) F(Bool, manualReset, 0) F(Bool, initialState, 0)
#define CreateEvent_REPLY(F) F(U64, handle, 0)
#define OpenEvent_REQUEST(F) F(Str, name, protocol::kMaxName)
#define OpenEvent_REPLY(F) F(U64, handle, 0)
// op: 0 set, 1 reset, 2 pulse
#define EventControl_REQUEST(F) F(U64, handle, 0) F(Enum, op, 2)
#define EventControl_REPLY(F) F(Bool, ok, 0)
#define CloseHandle_REQUEST(F) F(U64, handle, 0)
#define CloseHandle_REPLY(F) F(Bool, ok, 0)
// wakeOnMessages: also end the wait (result WAIT_OBJECT_0 + count) when a message arrives.
#define Wait_REQUEST(F)                                                                               \
    F(U64List, handles, protocol::kMaxWaitHandles) F(Bool, waitAll, 0) F(U32, timeout, 0) F(Bool, wakeOnMessages, 0)
#define Wait_REPLY(F) F(U32, result, 0)
#define Sleep_REQUEST(F) F(U32, milliseconds, 0)
#define Sleep_REPLY(F)

// ---- time and debug output ----
#define UNIT_TIME_FIELDS(F)                                                                           \
    F(U16, year, 0)                                                                                   \
    F(U16, month, 0)                                                                                  \
    F(U16, dayOfWeek, 0)                                                                              \
    F(U16, day, 0) F(U16, hour, 0) F(U16, minute, 0) F(U16, second, 0) F(U16, milliseconds, 0)
#define GetTime_REQUEST(F) F(Bool, utc, 0)
#define GetTime_REPLY(F) F(U32, tick, 0) UNIT_TIME_FIELDS(F)
#define SetTime_REQUEST(F) F(Bool, utc, 0) UNIT_TIME_FIELDS(F)
#define SetTime_REPLY(F) F(Bool, ok, 0)
#define DebugOutput_REQUEST(F) F(Str, text, protocol::kMaxDebugText)
#define DebugOutput_REPLY(F)

// ---- windows ----
#define RegisterMessage_REQUEST(F) F(Str, name, protocol::kMaxName)
#define RegisterMessage_REPLY(F) F(U32, id, 0)
#define CreateWindow_REQUEST(F)                                                                       \
    F(U32, exStyle, 0)                                                                                \
    F(Str, className, protocol::kMaxName)                                                             \
    F(Str, title, protocol::kMaxTitle)                                                                \
    F(U32, style, 0) F(I32, x, 0) F(I32, y, 0) F(I32, width, 0) F(I32, height, 0) F(U64, parent, 0) F(U64, menu, 0)
// The window's place relative to its parent once CW_USEDEFAULT is resolved.
#define CreateWindow_REPLY(F) F(U64, hwnd, 0) F(I32, x, 0) F(I32, y, 0) F(I32, width, 0) F(I32, height, 0)
#define DestroyWindow_REQUEST(F) F(U64, hwnd, 0)
#define DestroyWindow_REPLY(F) UNIT_DELIVERY_FIELDS(F)
#define WindowInfo_REQUEST(F) F(U64, hwnd, 0)
#define WindowInfo_REPLY(F)                                                                           \
    F(Bool, exists, 0)                                                                                \
    F(U64, parent, 0)                                                                                 \
    F(U32, processId, 0)                                                                              \
    F(U32, threadId, 0)                                                                               \
    F(U32, style, 0)                                                                                  \
    F(U32, exStyle, 0)                                                                                \
    F(U64, id, 0)                                                                                     \
    F(I32, left, 0)                                                                                   \
    F(I32, top, 0)                                                                                    \
    F(I32, right, 0)                                                                                  \
    F(I32, bottom, 0)                                                                                 \
    F(Bool, visible, 0) F(Str, className, protocol::kMaxName) F(Str, title, protocol::kMaxTitle)
// relation: GW_HWNDFIRST..GW_CHILD (0..5), 6 foreground, 7 active, 8 focus, 9 capture, 10 desktop
#define RelatedWindow_REQUEST(F) F(U64, hwnd, 0) F(Enum, relation, 10)
#define RelatedWindow_REPLY(F) F(U64, hwnd, 0)
#define FindWindow_REQUEST(F)                                                                         \
    F(Bool, hasClass, 0) F(Str, className, protocol::kMaxName) F(Bool, hasTitle, 0) F(Str, title, protocol::kMaxTitle)
#define FindWindow_REPLY(F) F(U64, hwnd, 0)
#define EnumWindows_REQUEST(F)
#define EnumWindows_REPLY(F) F(U64List, hwnds, protocol::kMaxWindows)
#define SetWindowText_REQUEST(F) F(U64, hwnd, 0) F(Str, text, protocol::kMaxTitle)
#define SetWindowText_REPLY(F) F(Bool, ok, 0)
#define SetWindowLong_REQUEST(F) F(U64, hwnd, 0) F(I32, index, 0) F(I64, value, 0)
#define SetWindowLong_REPLY(F) F(Bool, ok, 0) F(I64, previous, 0)
#define SetWindowPos_REQUEST(F)                                                                       \
    F(U64, hwnd, 0) F(U64, insertAfter, 0) F(I32, x, 0) F(I32, y, 0) F(I32, cx, 0) F(I32, cy, 0) F(U32, flags, 0)
#define SetWindowPos_REPLY(F) UNIT_DELIVERY_FIELDS(F)
#define ShowWindow_REQUEST(F) F(U64, hwnd, 0) F(I32, command, 0)
#define ShowWindow_REPLY(F) UNIT_DELIVERY_FIELDS(F)
#define EnableWindow_REQUEST(F) F(U64, hwnd, 0) F(Bool, enable, 0)
#define EnableWindow_REPLY(F) UNIT_DELIVERY_FIELDS(F)
// kind: 0 SetForegroundWindow, 1 SetActiveWindow
#define Activate_REQUEST(F) F(U64, hwnd, 0) F(Enum, kind, 1)
#define Activate_REPLY(F) UNIT_DELIVERY_FIELDS(F)
#define SetFocus_REQUEST(F) F(U64, hwnd, 0)
#define SetFocus_REPLY(F) UNIT_DELIVERY_FIELDS(F)
// op: 0 SetCapture, 1 ReleaseCapture
#define Capture_REQUEST(F) F(U64, hwnd, 0) F(Enum, op, 1)
#define Capture_REPLY(F) UNIT_DELIVERY_FIELDS(F)
#define WindowFromPoint_REQUEST(F) F(I32, x, 0) F(I32, y, 0)
#define WindowFromPoint_REPLY(F) F(U64, hwnd, 0)

// ---- messages and timers ----
// threadId != 0 posts to that thread's queue (PostThreadMessage); hwnd is then ignored.
#define PostMessage_REQUEST(F)                                                                        \
    F(U64, hwnd, 0) F(U32, threadId, 0) F(U32, message, 0) F(U64, wParam, 0) F(I64, lParam, 0)
#define PostMessage_REPLY(F) F(Bool, ok, 0)
#define PostQuit_REQUEST(F) F(I32, code, 0)
#define PostQuit_REPLY(F)
// mode: 0 waiting send, 1 notify (no wait for other threads). timeout in ms, INFINITE for none;
// smto: the SMTO_ flags of SendMessageTimeout (0 for SendMessage).
// marshalled: the data lParam points at travels with the message, as PointerMessages.h says for
// the message: WM_COPYDATA's payload in data and dwData (lParam is ignored), WM_SETTEXT's text in
// data (lParam is kept for a receiver in the sender's own process, which reads it directly),
// WM_GETTEXT's buffer size in wParam (the text comes back in the answer's data, marshalled set).
#define SendMessage_REQUEST(F)                                                                        \
    F(U64, hwnd, 0)                                                                                   \
    F(U32, message, 0)                                                                                \
    F(U64, wParam, 0)                                                                                 \
    F(I64, lParam, 0)                                                                                 \
    F(Enum, mode, 1) F(U32, timeout, 0) F(Bool, marshalled, 0) F(U64, dwData, 0) F(Bytes, data, protocol::kMaxCopyData) \
    F(U32, smto, 0)
#define SendMessage_REPLY(F) UNIT_DELIVERY_FIELDS(F)
// replyId != 0 first answers the innermost sent message the thread is handling; replyData is what
// the receiver hands back with it (the WINDOWPOS of WM_WINDOWPOSCHANGING, as it left it; the text a
// marshalled WM_GETTEXT wrote into its buffer, up to its NUL).
// WM_WINDOWPOSCHANGING/WM_WINDOWPOSCHANGED from the window manager carry their WINDOWPOS in data.
// mode: 0 GetMessage, 1 PeekMessage, 2 WaitMessage, 3 continue the call in progress
#define Pump_REQUEST(F)                                                                               \
    F(U64, replyId, 0)                                                                                \
    F(I64, replyResult, 0) F(Enum, mode, 3) F(U64, hwnd, 0) F(U32, filterMin, 0) F(U32, filterMax, 0) F(U32, remove, 0) \
    F(Bytes, replyData, protocol::kMaxCopyData)
#define Pump_REPLY(F) UNIT_DELIVERY_FIELDS(F)
#define SetTimer_REQUEST(F) F(U64, hwnd, 0) F(U64, id, 0) F(U32, elapse, 0) F(U64, proc, 0)
#define SetTimer_REPLY(F) F(U64, id, 0)
#define KillTimer_REQUEST(F) F(U64, hwnd, 0) F(U64, id, 0)
#define KillTimer_REPLY(F) F(Bool, ok, 0)
