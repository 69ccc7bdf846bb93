/*
 * Answers the unit's requests on processes, threads, the clock and debug text. registerAll puts
 * one handler per request type on the kernel, and most handlers fill a reply and hand it to the
 * context at once. Starting a process or thread and terminating another process leave the caller
 * waiting instead, with the answer to come once the process manager has seen the event through.
 * Handles lead to kernel objects, which outlive the process and thread records, so a record found
 * through an object can be null and is checked before use.
 */
#include "ProcessRequests.h"

#include "CivilTime.h"
#include "KernelState.h"
#include "ObjectTable.h"
#include "ProcessManager.h"
#include "Scheduler.h"

#include <ce/winbase.h>

namespace unitkernel {

namespace p = protocol;

namespace {

// Replies only on failure. On success the caller is left blocked without a pending reply until the
// child's start is settled.
void createProcess(KernelState& k, RequestContext& ctx, const p::CreateProcessRequest& r)
{
    ThreadRecord& t = ctx.thread();
    std::uint32_t error = 0;
    auto program = k.processManager().resolve(r.application, error);
    ProcessId child = 0;
    // A program resolved without a module path takes the path the caller asked for.
    if (program && program->modulePath.empty())
        program->modulePath = r.application;
    if (program)
        child = k.processManager().launch(*program, r.commandLine, t.process->id, error);
    // A failed resolve and a failed launch both leave child at 0. If neither gave a code,
    // ERROR_FILE_NOT_FOUND is sent, so a failure never carries error 0.
    if (child == 0) {
        p::CreateProcessReply reply;
        reply.error = error ? error : ERROR_FILE_NOT_FOUND;
        ctx.reply(reply);
        return;
    }
    ProcessRecord* pr = k.process(child);
    pr->startedBy = t.id;
    // Set before block(), which would label the wait Module if the kind were still None.
    t.wait = WaitKind::ChildStart;
    t.startingChild = child;
    ctx.block();
    // Moves the turn from the caller to the child. finishRequest then finds the hold no longer
    // Running, so it blocks the caller but leaves the hold in place.
    k.scheduler().holdForStart(t.id, child);
}

void getExitCode(KernelState& k, RequestContext& ctx, const p::GetExitCodeRequest& r)
{
    p::GetExitCodeReply reply;
    KernelObject* o = k.objects().resolve(ctx.thread(), r.handle);
    if (o == nullptr || (o->kind != ObjectKind::Process && o->kind != ObjectKind::Thread)) {
        reply.error = ERROR_INVALID_HANDLE;
    } else {
        reply.ok = true;
        // The signalled state decides, not the code. A process that ended with 259 therefore reads
        // the same as one still running, since STILL_ACTIVE is 259.
        reply.code = o->signalled ? o->exitCode : STILL_ACTIVE;
    }
    ctx.reply(reply);
}

void terminateProcess(KernelState& k, RequestContext& ctx, const p::TerminateProcessRequest& r)
{
    p::TerminateProcessReply reply;
    KernelObject* o = k.objects().resolve(ctx.thread(), r.handle);
    if (o == nullptr || o->kind != ObjectKind::Process) {
        reply.error = ERROR_INVALID_HANDLE;
        ctx.reply(reply);
        return;
    }
    // The record of a process that has been reaped may be gone; its handle still works.
    ProcessRecord* target = k.process(o->process);
    // A target that is already ending keeps its first exit code; a second termination is refused.
    if (target == nullptr || target->state == ProcessState::Ending || target->state == ProcessState::Ended) {
        reply.error = ERROR_ACCESS_DENIED;
        ctx.reply(reply);
        return;
    }
    ThreadRecord& t = ctx.thread();
    // A process that ends itself gets no reply and needs no callback, as no thread of it remains
    // to read an answer.
    if (target == t.process) {
        k.processManager().terminate(*target, r.code, nullptr);
        return;
    }
    // The callback keeps the id, not the record: the caller may itself end, and its record be
    // freed, before the target is reaped. The lookup then fails and the answer is dropped.
    ThreadId tid = t.id;
    ctx.block();
    k.processManager().terminate(*target, r.code, [&k, tid] {
        ThreadRecord* caller = k.thread(tid);
        if (caller == nullptr || caller->state == ThreadState::Exited)
            return;
        p::TerminateProcessReply done;
        done.ok = true;
        k.scheduler().resumeHolder(*caller, p::encodeFrame(done));
    });
}

void openProcess(KernelState& k, RequestContext& ctx, const p::OpenProcessRequest& r)
{
    p::OpenProcessReply reply;
    ProcessRecord* target = k.process(r.processId);
    // An ended process can still be opened while somebody holds a handle to it, as on Windows.
    KernelObject* object = target ? k.objects().get(target->object) : k.objects().processObject(r.processId);
    // A process that is still starting is treated like an unknown id. When addHandle gives 0, the
    // reply carries that 0 together with the error.
    if (object == nullptr || (target && target->state == ProcessState::Starting))
        reply.error = ERROR_INVALID_PARAMETER;
    else if ((reply.handle = k.objects().addHandle(*ctx.thread().process, object->id)) == 0)
        reply.error = ERROR_TOO_MANY_OPEN_FILES;
    ctx.reply(reply);
}

// Null both for a handle that does not resolve and for one to another kind of object, so callers
// need a single check.
KernelObject* threadObjectOf(KernelState& k, RequestContext& ctx, std::uint64_t handle)
{
    KernelObject* o = k.objects().resolve(ctx.thread(), handle);
    return o != nullptr && o->kind == ObjectKind::Thread ? o : nullptr;
}

// A thread that has ended keeps the priority it had in its object, as its record is freed.
void setPriority(KernelState& k, RequestContext& ctx, const p::SetPriorityRequest& r)
{
    p::SetPriorityReply reply;
    KernelObject* o = threadObjectOf(k, ctx, r.handle);
    if (o == nullptr) {
        reply.error = ERROR_INVALID_HANDLE;
    } else {
        // An ended thread gives success too, but its stored priority stays as it was.
        reply.ok = true;
        ThreadRecord* t = k.thread(o->thread);
        if (t != nullptr && t->state != ThreadState::Exited)
            k.scheduler().setPriority(*t, static_cast<int>(r.priority));
    }
    ctx.reply(reply);
}

void getPriority(KernelState& k, RequestContext& ctx, const p::GetPriorityRequest& r)
{
    p::GetPriorityReply reply;
    KernelObject* o = threadObjectOf(k, ctx, r.handle);
    const ThreadRecord* t = o ? k.thread(o->thread) : nullptr;
    if (o == nullptr) {
        reply.error = ERROR_INVALID_HANDLE;
        reply.priority = 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
    } else {
        // The record is current while it exists; once it is freed, the object supplies the last
        // priority.
        reply.priority = t != nullptr ? t->priority : o->priority;
    }
    ctx.reply(reply);
}

// Builds four parallel lists in which the same index describes the same process, so the pushes
// must stay together. Processes beyond kMaxProcesses are left out and long names are cut to
// kMaxName.
void processList(KernelState& k, RequestContext& ctx)
{
    p::ProcessListReply reply;
    for (auto& [id, pr] : k.processes()) {
        if (pr->state != ProcessState::Alive || reply.processIds.size() >= protocol::kMaxProcesses)
            continue;
        reply.processIds.push_back(id);
        reply.threadCounts.push_back(pr->threads.size());
        reply.parentIds.push_back(pr->parent);
        reply.exeNames.push_back(pr->exe.substr(0, protocol::kMaxName));
    }
    ctx.reply(reply);
}

// Leaves dayOfWeek at its default; the other fields are copied unchecked, so the caller validates
// the result.
LocalTime timeOf(const p::SetTimeRequest& r)
{
    LocalTime t;
    t.year = r.year;
    t.month = r.month;
    t.day = r.day;
    t.hour = r.hour;
    t.minute = r.minute;
    t.second = r.second;
    t.milliseconds = r.milliseconds;
    return t;
}

void getTime(KernelState& k, RequestContext& ctx, const p::GetTimeRequest& r)
{
    p::GetTimeReply reply;
    reply.tick = k.tick();
    // The kernel's clock is local time and UTC is derived from it. With an offset of 120 minutes,
    // 14:00 local loses 7,200,000 ms and becomes 12:00 UTC.
    std::int64_t ms = k.localMs() - (r.utc ? k.config().utcOffsetMinutes * 60000LL : 0);
    LocalTime t = CivilTime::fromMs(ms);
    reply.year = t.year;
    reply.month = t.month;
    reply.dayOfWeek = t.dayOfWeek;
    reply.day = t.day;
    reply.hour = t.hour;
    reply.minute = t.minute;
    reply.second = t.second;
    reply.milliseconds = t.milliseconds;
    ctx.reply(reply);
}

void setTime(KernelState& k, RequestContext& ctx, const p::SetTimeRequest& r)
{
    p::SetTimeReply reply;
    LocalTime t = timeOf(r);
    // Checked before any conversion, so that toMs is given only a valid date.
    if (!CivilTime::valid(t)) {
        reply.error = ERROR_INVALID_PARAMETER;
    } else {
        // Going through milliseconds carries over into day, month and year: with an offset of 120,
        // 23:30 UTC becomes 01:30 local on the next day.
        if (r.utc)
            t = CivilTime::fromMs(CivilTime::toMs(t) + k.config().utcOffsetMinutes * 60000LL);
        reply.ok = k.setLocalTime(t);
    }
    ctx.reply(reply);
}

}  // namespace

// The handlers hold k by reference and take the calling thread from the context on each request.
void ProcessRequests::registerAll(KernelState& k)
{
    // codeKnown is passed on because a process that returned from main has no code to give yet;
    // the host reports it later.
    k.on<p::ExitProcessRequest>([&k](RequestContext& c, const p::ExitProcessRequest& r) {
        k.processManager().exitProcess(c.thread(), r.code, r.codeKnown);
    });
    k.on<p::ExitThreadRequest>(
        [&k](RequestContext& c, const p::ExitThreadRequest& r) { k.processManager().exitThread(c.thread(), r.code); });
    k.on<p::CreateProcessRequest>(
        [&k](RequestContext& c, const p::CreateProcessRequest& r) { createProcess(k, c, r); });
    k.on<p::CreateThreadRequest>([&k](RequestContext& c, const p::CreateThreadRequest& r) {
        // The serial is what matches this request to the new thread's Hello. 0 is rejected before
        // any wait begins.
        if (r.serial == 0) {
            c.reject("thread serial 0");
            return;
        }
        // The kind must be set first: the new thread's Hello may have arrived already, in which
        // case awaitThread binds it during the call.
        c.thread().wait = WaitKind::ThreadStart;
        k.processManager().awaitThread(c.thread(), r.serial);
    });
    k.on<p::GetExitCodeRequest>([&k](RequestContext& c, const p::GetExitCodeRequest& r) { getExitCode(k, c, r); });
    k.on<p::TerminateProcessRequest>(
        [&k](RequestContext& c, const p::TerminateProcessRequest& r) { terminateProcess(k, c, r); });
    k.on<p::OpenProcessRequest>([&k](RequestContext& c, const p::OpenProcessRequest& r) { openProcess(k, c, r); });
    k.on<p::SetPriorityRequest>([&k](RequestContext& c, const p::SetPriorityRequest& r) { setPriority(k, c, r); });
    k.on<p::GetPriorityRequest>([&k](RequestContext& c, const p::GetPriorityRequest& r) { getPriority(k, c, r); });
    k.on<p::ProcessListRequest>([&k](RequestContext& c, const p::ProcessListRequest&) { processList(k, c); });
    k.on<p::GetTimeRequest>([&k](RequestContext& c, const p::GetTimeRequest& r) { getTime(k, c, r); });
    k.on<p::SetTimeRequest>([&k](RequestContext& c, const p::SetTimeRequest& r) { setTime(k, c, r); });
    // The empty reply only lets the caller go on, after its text has been logged.
    k.on<p::DebugOutputRequest>([&k](RequestContext& c, const p::DebugOutputRequest& r) {
        k.log(c.exe(), r.text);
        c.reply(p::DebugOutputReply{});
    });
}

}  // namespace unitkernel
