// Unit time and debug output.
#include "runtime/KernelLink.h"

#include <ce/winbase.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace p = protocol;

namespace {

// Unit time is read and changed by round trips to the kernel, with nothing cached in the process.
// The local and system variants share one helper each for reading and writing and differ only in
// the `utc` flag of the request, so the kernel does the conversion between the two. Debug output
// takes the same route: NKDbgPrintf formats its text and hands it to OutputDebugString, which cuts
// it into requests.
bool getTime(bool utc, p::GetTimeReply& reply)
{
    p::GetTimeRequest request;
    request.utc = utc;
    return ceruntime::call(request, reply);
}

void fill(const p::GetTimeReply& r, LPSYSTEMTIME t)
{
    t->wYear = r.year;
    t->wMonth = r.month;
    t->wDayOfWeek = r.dayOfWeek;
    t->wDay = r.day;
    t->wHour = r.hour;
    t->wMinute = r.minute;
    t->wSecond = r.second;
    t->wMilliseconds = r.milliseconds;
}

// Fails in three ways: a null `t` is refused before anything is sent, a failed call returns at
// once, and a refusal by the kernel passes its own error on as the last error.
BOOL setTime(bool utc, const SYSTEMTIME* t)
{
    if (t == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    p::SetTimeRequest request;
    request.utc = utc;
    request.year = t->wYear;
    request.month = t->wMonth;
    request.dayOfWeek = t->wDayOfWeek;
    request.day = t->wDay;
    request.hour = t->wHour;
    request.minute = t->wMinute;
    request.second = t->wSecond;
    request.milliseconds = t->wMilliseconds;
    p::SetTimeReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}

}  // namespace

// The tick travels in the same reply as the date, so `utc` has no bearing on what is returned. A
// failed call gives 0.
DWORD GetTickCount()
{
    p::GetTimeReply reply;
    return getTime(false, reply) ? reply.tick : 0;
}

// When the call fails, `time` keeps its old contents and the caller gets no sign of it.
void GetLocalTime(LPSYSTEMTIME time)
{
    p::GetTimeReply reply;
    if (time != nullptr && getTime(false, reply))
        fill(reply, time);
}

void GetSystemTime(LPSYSTEMTIME time)
{
    p::GetTimeReply reply;
    if (time != nullptr && getTime(true, reply))
        fill(reply, time);
}

BOOL SetLocalTime(const SYSTEMTIME* time) { return setTime(false, time); }

BOOL SetSystemTime(const SYSTEMTIME* time) { return setTime(true, time); }

void OutputDebugString(LPCSTR text)
{
    if (text == nullptr)
        return;
    std::size_t length = std::strlen(text);
    // Longer texts go in pieces the protocol takes.
    for (std::size_t at = 0; at < length || (at == 0 && length == 0); at += p::kMaxDebugText) {
        // With a text of kMaxDebugText + 1 chars the first request takes kMaxDebugText of them and
        // the second takes the last one. An empty text still sends one empty request.
        p::DebugOutputRequest request;
        request.text.assign(text + at, std::min<std::size_t>(p::kMaxDebugText, length - at));
        p::DebugOutputReply reply;
        if (!ceruntime::call(request, reply))
            return;
        if (length == 0)
            break;
    }
}

void NKDbgPrintf(LPCSTR format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the list it is given, so it works on a copy and `args` stays
    // fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return;
    }
    // `n` leaves out the NUL: "x=%d" with 5 measures 3 and needs 4 chars.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    OutputDebugString(buf.data());
}
