/*
 * Carries out the requests programs make on mutexes, events, handles, waits and sleeps. Each
 * handler finds its object by handle or name in the object table, changes it there, and reports
 * failure as an error code in the reply. Most handlers reply before they return; a wait leaves its
 * answer to the object table, and a sleep is answered through the scheduler, at once or when its
 * time is up. registerAll connects the handlers to the kernel state, which passes each one the
 * request and the calling thread's context.
 */
#include "ObjectRequests.h"

#include "KernelState.h"
#include "ObjectTable.h"
#include "Scheduler.h"

#include <ce/winbase.h>

#include <algorithm>

namespace unitkernel {

namespace p = protocol;

namespace {

// Opens or creates a named object. A name held by an object of another kind is an error.
template <class Reply>
KernelObject* openOrCreate(KernelState& k, RequestContext& ctx, ObjectKind kind, bool hasName, const std::string& name,
                           Reply& reply, bool& existed)
{
    existed = false;
    // An empty name counts as no name: such a call creates a fresh object each time and can never
    // find an existing one.
    if (hasName && !name.empty()) {
        if (KernelObject* o = k.objects().findNamed(name)) {
            if (o->kind != kind) {
                // The null return tells the caller to send the reply as it stands, with this error
                // and no handle.
                reply.error = ERROR_INVALID_HANDLE;
                return nullptr;
            }
            existed = true;
            return o;
        }
    }
    (void)ctx;
    return &k.objects().create(kind, hasName ? name : std::string());
}

void createMutex(KernelState& k, RequestContext& ctx, const p::CreateMutexRequest& r)
{
    p::CreateMutexReply reply;
    bool existed = false;
    KernelObject* o = openOrCreate(k, ctx, ObjectKind::Mutex, r.hasName, r.name, reply, existed);
    if (o != nullptr) {
        ObjectId id = o->id;
        // Opening an existing mutex still adds a new handle, so each successful create needs its
        // own close.
        reply.handle = k.objects().addHandle(*ctx.thread().process, id);
        if (reply.handle == 0) {
            reply.error = ERROR_TOO_MANY_OPEN_FILES;
        } else if (existed) {
            // The handle is valid here too; the code only tells the caller that the mutex was
            // there before. This branch comes ahead of initialOwner, so opening an existing mutex
            // never takes it from its owner.
            reply.error = ERROR_ALREADY_EXISTS;
        } else if (r.initialOwner) {
            // Ownership starts at a count of 1, so a single release frees the mutex again.
            o->owner = ctx.threadId();
            o->recursion = 1;
        }
    }
    ctx.reply(reply);
}

void releaseMutex(KernelState& k, RequestContext& ctx, const p::ReleaseMutexRequest& r)
{
    p::ReleaseMutexReply reply;
    KernelObject* o = k.objects().resolve(ctx.thread(), r.handle);
    if (o == nullptr || o->kind != ObjectKind::Mutex) {
        reply.error = ERROR_INVALID_HANDLE;
    } else if (o->owner != ctx.threadId()) {
        // A free mutex has owner 0, so releasing one that nobody holds ends here as well.
        reply.error = ERROR_NOT_OWNER;
    } else {
        reply.ok = true;
        // The owner may have taken the mutex several times, and each release undoes one: a count
        // of 2 drops to 1 and the mutex stays held, the next release reaches 0. Only then is the
        // owner cleared, which has to happen before signalChanged so that waiters find it free.
        if (--o->recursion == 0) {
            o->owner = 0;
            k.objects().signalChanged(*o);
        }
    }
    ctx.reply(reply);
}

void createEvent(KernelState& k, RequestContext& ctx, const p::CreateEventRequest& r)
{
    p::CreateEventReply reply;
    bool existed = false;
    KernelObject* o = openOrCreate(k, ctx, ObjectKind::Event, r.hasName, r.name, reply, existed);
    if (o != nullptr) {
        // The reset mode and initial state apply only to a new event; opening an existing one
        // leaves its state alone.
        if (!existed) {
            o->manualReset = r.manualReset;
            o->signalled = r.initialState;
        }
        reply.handle = k.objects().addHandle(*ctx.thread().process, o->id);
        if (reply.handle == 0)
            reply.error = ERROR_TOO_MANY_OPEN_FILES;
        else if (existed)
            reply.error = ERROR_ALREADY_EXISTS;
    }
    ctx.reply(reply);
}

void openEvent(KernelState& k, RequestContext& ctx, const p::OpenEventRequest& r)
{
    p::OpenEventReply reply;
    // An empty name is not looked up and is reported as not found.
    KernelObject* o = r.name.empty() ? nullptr : k.objects().findNamed(r.name);
    if (o == nullptr)
        reply.error = ERROR_FILE_NOT_FOUND;
    else if (o->kind != ObjectKind::Event)
        reply.error = ERROR_INVALID_HANDLE;
    else if ((reply.handle = k.objects().addHandle(*ctx.thread().process, o->id)) == 0)
        reply.error = ERROR_TOO_MANY_OPEN_FILES;
    ctx.reply(reply);
}

void eventControl(KernelState& k, RequestContext& ctx, const p::EventControlRequest& r)
{
    p::EventControlReply reply;
    KernelObject* o = k.objects().resolve(ctx.thread(), r.handle);
    if (o == nullptr || o->kind != ObjectKind::Event) {
        reply.error = ERROR_INVALID_HANDLE;
    } else {
        reply.ok = true;
        // 0 sets, 1 resets and any other value pulses. Resetting only clears the flag, since it
        // can't satisfy a waiting thread.
        if (r.op == 0)
            k.objects().setEvent(*o);
        else if (r.op == 1)
            o->signalled = false;
        else
            k.objects().pulseEvent(*o);
    }
    ctx.reply(reply);
}

void closeHandle(KernelState& k, RequestContext& ctx, const p::CloseHandleRequest& r)
{
    p::CloseHandleReply reply;
    if (r.handle == ObjectTable::kCurrentProcess || r.handle == ObjectTable::kCurrentThread)
        reply.ok = true;  // closing a pseudo handle does nothing
    else if (k.objects().closeHandle(*ctx.thread().process, r.handle))
        reply.ok = true;
    else
        reply.error = ERROR_INVALID_HANDLE;
    ctx.reply(reply);
}

void wait(KernelState& k, RequestContext& ctx, const p::WaitRequest& r)
{
    std::vector<ObjectId> objects;
    // All handles are turned into object ids before the wait starts, so one bad handle fails the
    // call with nothing taken or queued.
    for (std::uint64_t h : r.handles) {
        KernelObject* o = k.objects().resolve(ctx.thread(), h);
        if (o == nullptr) {
            p::WaitReply reply;
            reply.result = WAIT_FAILED;
            reply.error = ERROR_INVALID_HANDLE;
            ctx.reply(reply);
            return;
        }
        objects.push_back(o->id);
    }
    // Duplicates are searched in a sorted copy because the caller's order must survive: the wait's
    // result is an index into it.
    std::vector<ObjectId> sorted = objects;
    std::sort(sorted.begin(), sorted.end());
    bool duplicates = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    // A wait on no objects is accepted only if messages can end it. The same object twice is
    // refused only when all must be signalled; when any one will do, the first position simply
    // wins.
    if ((objects.empty() && !r.wakeOnMessages) || (r.waitAll && duplicates)) {
        p::WaitReply reply;
        reply.result = WAIT_FAILED;
        reply.error = ERROR_INVALID_PARAMETER;
        ctx.reply(reply);
        return;
    }
    // No ctx.reply here: beginWait either stores the answer in the thread's pendingReply or leaves
    // the thread waiting, to be answered by finishWait.
    k.objects().beginWait(ctx.thread(), std::move(objects), r.waitAll, r.timeout, r.wakeOnMessages);
}

void sleep(KernelState& k, RequestContext& ctx, const p::SleepRequest& r)
{
    ThreadRecord& t = ctx.thread();
    if (r.milliseconds == 0) {
        // Sleep(0) lets the other ready threads of the same priority run first.
        t.wait = WaitKind::Sleep;
        ctx.block();
        k.scheduler().readyWithReply(t, p::encodeFrame(p::SleepReply{}));
        return;
    }
    t.wait = WaitKind::Sleep;
    ctx.block();
    if (r.milliseconds == INFINITE)
        return;  // sleeps for ever: only the end of its process wakes it
    // The callback keeps the thread's id and not its record, because the thread may have ended by
    // the time it runs; it then looks the record up again.
    ThreadId tid = t.id;
    t.timeoutEvent = k.due().schedule(k.now() + r.milliseconds, [&k, tid] {
        ThreadRecord* w = k.thread(tid);
        // A thread that is gone or no longer sleeping must not get a sleep reply.
        if (w == nullptr || w->wait != WaitKind::Sleep)
            return;
        // The event has fired, so its id is cleared; later clean-up cancels whatever non-zero id
        // it finds here.
        w->timeoutEvent = 0;
        k.scheduler().readyWithReply(*w, p::encodeFrame(p::SleepReply{}));
    });
}

}  // namespace

// The handlers hold the kernel state by reference, so it has to outlive them.
void ObjectRequests::registerAll(KernelState& k)
{
    k.on<p::CreateMutexRequest>([&k](RequestContext& c, const p::CreateMutexRequest& r) { createMutex(k, c, r); });
    k.on<p::ReleaseMutexRequest>([&k](RequestContext& c, const p::ReleaseMutexRequest& r) { releaseMutex(k, c, r); });
    k.on<p::CreateEventRequest>([&k](RequestContext& c, const p::CreateEventRequest& r) { createEvent(k, c, r); });
    k.on<p::OpenEventRequest>([&k](RequestContext& c, const p::OpenEventRequest& r) { openEvent(k, c, r); });
    k.on<p::EventControlRequest>([&k](RequestContext& c, const p::EventControlRequest& r) { eventControl(k, c, r); });
    k.on<p::CloseHandleRequest>([&k](RequestContext& c, const p::CloseHandleRequest& r) { closeHandle(k, c, r); });
    k.on<p::WaitRequest>([&k](RequestContext& c, const p::WaitRequest& r) { wait(k, c, r); });
    k.on<p::SleepRequest>([&k](RequestContext& c, const p::SleepRequest& r) { sleep(k, c, r); });
}

}  // namespace unitkernel
