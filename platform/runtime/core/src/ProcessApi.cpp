// Processes and threads.
#include "ProcessContext.h"
#include "ThreadConnection.h"
#include "runtime/KernelLink.h"

#include <ce/winbase.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <string>

namespace p = protocol;
using ceruntime::ProcessContext;
using ceruntime::ThreadConnection;

namespace {

// Starts, ends and queries processes and threads. The kernel keeps the handles, ids, exit codes
// and priorities, while a new thread itself is a host pthread created here. Such a thread opens
// its own kernel connection before its routine runs, and sends its exit code over it when it
// leaves. Facts about the program itself, such as its command line and path, come from the shared
// ProcessContext without a kernel call.
HANDLE toHandle(std::uint64_t h) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(h)); }

std::uint64_t fromHandle(HANDLE h) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// Splits "prog args" or "\"prog with spaces\" args" into program and arguments.
void splitCommandLine(const std::string& line, std::string& program, std::string& rest)
{
    std::size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    if (i < line.size() && line[i] == '"') {
        // For "my app.exe" /x, with the quotes, the closing quote is at index 11, so the program
        // is the 10 characters from index 1 and the arguments start at /x. Without a closing quote
        // the rest of the line is the program and there are no arguments.
        std::size_t end = line.find('"', i + 1);
        program = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        i = end == std::string::npos ? line.size() : end + 1;
    } else {
        std::size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        program = line.substr(i, end - i);
        i = end;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    rest = line.substr(i);
}

// Ends the calling thread without returning, both for ExitThread and for a routine that returns. A
// thread without a connection skips the report and just ends.
[[noreturn]] void leaveThread(DWORD code)
{
    if (ThreadConnection* conn = ThreadConnection::current()) {
        p::ExitThreadRequest request;
        request.code = code;
        // Only sends; no reply is read, as the connection is deleted right after.
        conn->sendOnly(p::encodeFrame(request));
        // Cleared before the delete, so code that runs while the thread ends, such as thread-local
        // destructors, does not find a dangling connection.
        ThreadConnection::setCurrent(nullptr);
        delete conn;
    }
    pthread_exit(nullptr);
}

// Carries the arguments of CreateThread to the new thread, which takes ownership of it.
struct ThreadStart {
    LPTHREAD_START_ROUTINE routine = nullptr;
    LPVOID parameter = nullptr;
    std::uint64_t serial = 0;
};

void* threadMain(void* arg)
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
    p::HelloReply hello;
    ThreadConnection* conn = ThreadConnection::open(start->serial, hello);
    if (conn == nullptr)
        return nullptr;
    // Must precede the routine, whose API calls look up the connection of the current thread.
    ThreadConnection::setCurrent(conn);
    DWORD code = start->routine(start->parameter);
    leaveThread(code);
}

template <class Request>
BOOL okCall(const Request& request)
{
    typename p::ReplyOf<Request>::type reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}

}  // namespace

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                   DWORD creationFlags, LPVOID, LPCSTR, LPSTARTUPINFO, LPPROCESS_INFORMATION info)
{
    p::CreateProcessRequest request;
    std::string line = commandLine ? commandLine : "";
    // With an application name the whole command line is passed on as arguments. Without one, the
    // first word or quoted part names the program and only what follows it is sent.
    if (applicationName != nullptr) {
        request.application = applicationName;
        request.commandLine = line;
    } else {
        splitCommandLine(line, request.application, request.commandLine);
    }
    if (request.application.empty() || request.application.size() > p::kMaxPath ||
        request.commandLine.size() > p::kMaxCommandLine) {
        SetLastError(request.application.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    request.flags = creationFlags;
    p::CreateProcessReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok) {
        SetLastError(reply.error);
        return FALSE;
    }
    // A caller that passes no info cannot close the handles, so they are closed here; the new
    // process keeps running without them.
    if (info != nullptr) {
        info->hProcess = toHandle(reply.processHandle);
        info->hThread = toHandle(reply.threadHandle);
        info->dwProcessId = reply.processId;
        info->dwThreadId = reply.threadId;
    } else {
        CloseHandle(toHandle(reply.processHandle));
        // The thread handle may be 0, and CloseHandle on that would set an error although the call
        // succeeded.
        if (reply.threadHandle)
            CloseHandle(toHandle(reply.threadHandle));
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    p::GetExitCodeRequest request;
    request.handle = fromHandle(process);
    p::GetExitCodeReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok) {
        SetLastError(reply.error);
        return FALSE;
    }
    if (exitCode)
        *exitCode = reply.code;
    return TRUE;
}

// One request serves both kinds of handle, as the kernel looks up the exit code by handle.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) { return GetExitCodeProcess(thread, exitCode); }

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    p::TerminateProcessRequest request;
    request.handle = fromHandle(process);
    request.code = exitCode;
    return okCall(request);
}

void ExitProcess(UINT exitCode)
{
    ProcessContext& ctx = ProcessContext::get();
    // Stored before std::exit, which runs exit handlers and static destructors that may need it.
    // The full 32 bits are kept here, whereas a POSIX parent normally sees only the low 8: a code
    // of 256 would look like 0.
    ctx.exitCode = exitCode;
    ctx.exitCodeKnown = true;
    std::exit(static_cast<int>(exitCode));
}

DWORD GetCurrentProcessId() { return ProcessContext::get().processId; }

// A fixed pseudo-handle: no object is opened, so callers have nothing to close.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

// Gives 0 on a thread that has no kernel connection.
DWORD GetCurrentThreadId()
{
    ThreadConnection* conn = ThreadConnection::current();
    return conn ? conn->threadId : 0;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    p::OpenProcessRequest request;
    request.processId = processId;
    p::OpenProcessReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    if (reply.handle == 0) {
        SetLastError(reply.error);
        return nullptr;
    }
    return toHandle(reply.handle);
}

// Points into the string held by ProcessContext; the caller must not free it.
LPSTR GetCommandLine() { return ProcessContext::get().commandLine.data(); }

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size)
{
    const std::string& path = ProcessContext::get().modulePath;
    if (module != nullptr && module != GetModuleHandle(nullptr)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One byte is kept for the terminator. A path of 10 characters with size 8 gives n = 7: seven
    // characters and a terminator are written and 8 is returned, so a result equal to size means
    // the path was cut.
    std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(fileName, path.data(), n);
    fileName[n] = '\0';
    if (n < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(n);
}

// The handle is the address of a static byte, which serves only as a unique non-null value and not
// as a loaded image. Names are compared in full without regard to case, so a path or a missing
// extension does not match.
HMODULE GetModuleHandle(LPCSTR moduleName)
{
    // One module per process: the program itself.
    static char self;
    if (moduleName == nullptr)
        return reinterpret_cast<HMODULE>(&self);
    std::string name = moduleName;
    const std::string& exe = ProcessContext::get().exeName;
    bool same = name.size() == exe.size();
    for (std::size_t i = 0; same && i < name.size(); ++i)
        same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(exe[i]));
    if (!same) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&self);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId)
{
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!ceruntime::connected()) {
        SetLastError(ERROR_NOT_READY);
        return nullptr;
    }
    // The serial is sent both when the new thread connects and in the CreateThreadRequest below,
    // so the two can be matched whichever comes first.
    auto* info = new ThreadStart{start, parameter, ProcessContext::get().nextThreadSerial++};
    // Copied before the thread starts, because threadMain owns info from then on and may already
    // have freed it.
    std::uint64_t serial = info->serial;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nobody joins the host thread, so it is detached to release its resources when it ends.
    // Waiting for it goes through the kernel handle.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // Small requests are raised to 256 KiB: 65536 becomes 262144. With 0 the host's default size
    // stays.
    if (stackSize != 0)
        pthread_attr_setstacksize(&attr, std::max<size_t>(stackSize, 256 * 1024));
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, threadMain, info);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // The thread never started, so ownership of info has not passed on.
        delete info;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    p::CreateThreadRequest request;
    request.serial = serial;
    request.flags = creationFlags;
    p::CreateThreadReply reply;
    if (!ceruntime::call(request, reply))
        return nullptr;
    if (!reply.ok) {
        SetLastError(reply.error);
        return nullptr;
    }
    if (threadId)
        *threadId = reply.threadId;
    return toHandle(reply.handle);
}

void ExitThread(DWORD exitCode) { leaveThread(exitCode); }

// Takes CE priorities, where 0 is the most urgent and 255 the least.
BOOL CeSetThreadPriority(HANDLE thread, int priority)
{
    if (priority < 0 || priority > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    p::SetPriorityRequest request;
    request.handle = fromHandle(thread);
    request.priority = static_cast<std::uint32_t>(priority);
    return okCall(request);
}

int CeGetThreadPriority(HANDLE thread)
{
    p::GetPriorityRequest request;
    request.handle = fromHandle(thread);
    p::GetPriorityReply reply;
    // This value lies outside 0 to 255, so it cannot be taken for a priority.
    if (!ceruntime::call(request, reply))
        return 0x7FFFFFFF;
    if (reply.error)
        SetLastError(reply.error);
    return reply.priority;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    // The desktop levels map to the CE priorities 248 (time critical) .. 255 (idle).
    int ce = 0;
    // Only these seven levels are accepted. The steps are even from 2 to -2, then -15 jumps to
    // 255, so 254 can be set only through CeSetThreadPriority.
    switch (priority) {
    case 15: ce = 248; break;
    case 2: ce = 249; break;
    case 1: ce = 250; break;
    case 0: ce = 251; break;
    case -1: ce = 252; break;
    case -2: ce = 253; break;
    case -15: ce = 255; break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CeSetThreadPriority(thread, ce);
}
