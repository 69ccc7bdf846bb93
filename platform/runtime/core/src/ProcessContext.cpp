#include "ProcessContext.h"

#include "ThreadConnection.h"

#include <ce/unit_paths.h>
#include <ce/winbase.h>

#include <cstdio>
#include <cstdlib>

namespace ceruntime {

ProcessContext& ProcessContext::get()
{
    static ProcessContext* context = new ProcessContext;  // never destroyed: used until _exit
    return *context;
}

namespace {

// Runs after every static destructor of the program (it was registered before any of them),
// so that the kernel learns of the end only when nothing of the program runs any more.
void announceExit()
{
    ProcessContext& ctx = ProcessContext::get();
    ThreadConnection* conn = ThreadConnection::current();
    if (!ctx.attached || conn == nullptr || ctx.exitAnnounced.exchange(true))
        return;
    protocol::ExitProcessRequest request;
    request.code = ctx.exitCode.load();
    request.codeKnown = ctx.exitCodeKnown.load();
    conn->sendOnly(protocol::encodeFrame(request));
}

void attachToUnit()
{
    ProcessContext& ctx = ProcessContext::get();
    const char* socket = std::getenv("UNIT_SOCKET");
    const char* token = std::getenv("UNIT_TOKEN");
    if (socket == nullptr || token == nullptr)
        return;  // not started by a unit kernel: every kernel call fails with ERROR_NOT_READY
    ctx.socketPath = socket;
    ctx.token = token;
    protocol::HelloReply hello;
    ThreadConnection* conn = ThreadConnection::open(0, hello);
    if (conn == nullptr) {
        std::fprintf(stderr, "cannot connect to the unit kernel at %s\n", socket);
        std::exit(111);
    }
    ctx.processId = hello.processId;
    ctx.exeName = hello.exeName;
    ctx.modulePath = hello.modulePath;
    ctx.commandLine = hello.commandLine;
    ctx.attached = true;
    ThreadConnection::setCurrent(conn);
    std::atexit(announceExit);
}

}  // namespace

}  // namespace ceruntime

// The file API reports refused device paths here (its weak stand-in only prints to stderr). It
// is defined in this object, which every program links, so the real one always wins.
void UnitDebugLog(const char* text)
{
    if (ceruntime::ThreadConnection::current() != nullptr)
        OutputDebugString(text ? text : "");
    else
        std::fprintf(stderr, "%s\n", text ? text : "");  // the kernel logs a program's stderr too
}

// The connection is made before any static constructor of the program runs, so even those may
// call the runtime. Programs link this object through the anchor below.
extern "C" {
__attribute__((constructor(101))) void unit_runtime_attach() { ceruntime::attachToUnit(); }
int unit_runtime_anchor = 0;
}
