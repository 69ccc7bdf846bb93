/*
 * Owns the kernel objects and decides when a waiting thread may go on. Objects are found by id, by
 * name or through a process's handles, and live as long as a handle, an internal reference or a
 * waiting thread holds them. beginWait answers at once if it can, else it enters the thread in
 * each object's waiter list; from then on a signal, a message or the timeout ends the wait through
 * finishWait. Because ending a wait can destroy an object, code that goes on afterwards looks it
 * up again by id.
 */
#include "ObjectTable.h"

#include "KernelState.h"
#include "Scheduler.h"
#include "TimerTable.h"

#include <ce/winbase.h>

#include <algorithm>

namespace unitkernel {

namespace {

// The highest handle value that may be given out. Values only count upwards and closed ones are
// not reused, so this bounds a process's handles over its whole life, while the next constant
// bounds those open at once.
constexpr std::uint64_t kLastHandle = 0x3FFFFFFC;
constexpr std::size_t kHandlesPerProcess = 100000;

// Removes every entry of the thread, so an object listed twice in one wait is cleared in one go.
void eraseWaiter(KernelObject& o, ThreadId t)
{
    o.waiters.erase(std::remove(o.waiters.begin(), o.waiters.end(), t), o.waiters.end());
}

}  // namespace

ObjectTable::ObjectTable(KernelState& k) : m_k(k) {}

// Doesn't check whether the name is taken: a second object of the same name would take over the
// name entry, so callers look with findNamed first. The new object has no handle yet.
KernelObject& ObjectTable::create(ObjectKind kind, const std::string& name)
{
    auto o = std::make_unique<KernelObject>();
    o->id = m_nextId++;
    o->kind = kind;
    o->name = name;
    KernelObject& ref = *o;
    if (!name.empty())
        m_names[name] = ref.id;
    m_objects.emplace(ref.id, std::move(o));
    return ref;
}

KernelObject* ObjectTable::get(ObjectId id)
{
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second.get();
}

KernelObject* ObjectTable::processObject(ProcessId process)
{
    for (auto& [id, o] : m_objects) {
        if (o->kind == ObjectKind::Process && o->process == process)
            return o.get();
    }
    return nullptr;
}

KernelObject* ObjectTable::findNamed(const std::string& name)
{
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : get(it->second);
}

// Returns 0 when the object is gone or the process has reached a limit. Each handle counts
// separately: two handles to one object make its handleCount 2, and both must be closed.
std::uint64_t ObjectTable::addHandle(ProcessRecord& p, ObjectId id)
{
    KernelObject* o = get(id);
    if (o == nullptr || p.nextHandle > kLastHandle || p.handles.size() >= kHandlesPerProcess)
        return 0;
    std::uint64_t h = p.nextHandle;
    p.nextHandle += 4;
    p.handles[h] = id;
    ++o->handleCount;
    return h;
}

KernelObject* ObjectTable::resolveIn(const ProcessRecord& p, std::uint64_t handle)
{
    auto it = p.handles.find(handle);
    return it == p.handles.end() ? nullptr : get(it->second);
}

// The two pseudo handles stand for the caller itself and are not in the process's handle table, so
// they are compared first.
KernelObject* ObjectTable::resolve(ThreadRecord& caller, std::uint64_t handle)
{
    if (handle == kCurrentProcess)
        return get(caller.process->object);
    if (handle == kCurrentThread)
        return get(caller.object);
    return resolveIn(*caller.process, handle);
}

bool ObjectTable::closeHandle(ProcessRecord& p, std::uint64_t handle)
{
    auto it = p.handles.find(handle);
    if (it == p.handles.end())
        return false;
    // The id is copied before the entry is erased, since erasing makes the iterator invalid.
    ObjectId id = it->second;
    p.handles.erase(it);
    if (KernelObject* o = get(id)) {
        --o->handleCount;
        maybeDestroy(*o);
    }
    return true;
}

void ObjectTable::closeAll(ProcessRecord& p)
{
    // Starts again from the first entry each time, because closeHandle erases the one it closes.
    while (!p.handles.empty())
        closeHandle(p, p.handles.begin()->first);
}

void ObjectTable::releaseInternal(ObjectId id)
{
    if (KernelObject* o = get(id)) {
        --o->internalRefs;
        maybeDestroy(*o);
    }
}

// Frees the object once no handle, internal reference or waiter is left; after a call, the
// reference passed in may be dead. A waiter alone keeps an object alive, so closing the last
// handle during a wait doesn't destroy it.
void ObjectTable::maybeDestroy(KernelObject& o)
{
    if (o.handleCount > 0 || o.internalRefs > 0 || !o.waiters.empty())
        return;
    if (!o.name.empty()) {
        // The name entry goes only if it still leads to this object, so a later object that took
        // over the name keeps it.
        auto it = m_names.find(o.name);
        if (it != m_names.end() && it->second == o.id)
            m_names.erase(it);
    }
    m_objects.erase(o.id);
}

bool ObjectTable::signalledFor(const KernelObject& o, const ThreadRecord& t) const
{
    switch (o.kind) {
    case ObjectKind::Mutex:
        // The owner counts as able to take its own mutex again, which acquire records by raising
        // recursion.
        return o.owner == 0 || o.owner == t.id;
    case ObjectKind::Event:
    case ObjectKind::Module:
    case ObjectKind::Process:
    case ObjectKind::Thread:
        return o.signalled;
    }
    return false;
}

// Takes what the wait grants and returns true if the mutex was abandoned. The flag is cleared
// here, so only the first thread to take it afterwards hears of it. An auto-reset event is used
// up; other kinds stay signalled.
bool ObjectTable::acquire(KernelObject& o, ThreadRecord& t)
{
    if (o.kind == ObjectKind::Mutex) {
        bool abandoned = o.abandoned;
        o.abandoned = false;
        o.owner = t.id;
        ++o.recursion;
        return abandoned;
    }
    if (o.kind == ObjectKind::Event && !o.manualReset)
        o.signalled = false;
    return false;
}

std::optional<std::uint32_t> ObjectTable::trySatisfy(ThreadRecord& t)
{
    // Waiting for all checks every object before taking any, so a wait that can't finish yet
    // changes nothing.
    if (t.waitAll) {
        for (ObjectId id : t.waitObjects) {
            KernelObject* o = get(id);
            if (o == nullptr || !signalledFor(*o, t))
                return std::nullopt;
        }
        bool abandoned = false;
        // acquire stands left of the || so that it runs for every object, even after an abandoned
        // one was found.
        for (ObjectId id : t.waitObjects)
            abandoned = acquire(*get(id), t) || abandoned;
        return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
    }
    // The lowest signalled position wins and only that object is taken: with the second and third
    // of three signalled, the result is WAIT_OBJECT_0 + 1, or WAIT_ABANDONED_0 + 1 if the second
    // is an abandoned mutex.
    for (std::size_t i = 0; i < t.waitObjects.size(); ++i) {
        KernelObject* o = get(t.waitObjects[i]);
        if (o != nullptr && signalledFor(*o, t)) {
            bool abandoned = acquire(*o, t);
            return static_cast<std::uint32_t>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
        }
    }
    return std::nullopt;
}

void ObjectTable::finishWait(ThreadRecord& t, std::uint32_t result)
{
    std::vector<ObjectId> objects = std::move(t.waitObjects);
    t.waitObjects.clear();
    for (ObjectId id : objects) {
        // The thread may have been the object's last hold, so it is destroyed here if its handles
        // were closed meanwhile.
        if (KernelObject* o = get(id)) {
            eraseWaiter(*o, t.id);
            maybeDestroy(*o);
        }
    }
    if (t.timeoutEvent != 0) {
        m_k.due().cancel(t.timeoutEvent);
        t.timeoutEvent = 0;
    }
    protocol::WaitReply reply;
    reply.result = result;
    m_k.scheduler().readyWithReply(t, protocol::encodeFrame(reply));
}

void ObjectTable::messageArrived(ThreadRecord& t)
{
    // The result is one past the last object's index: with two objects, a message gives
    // WAIT_OBJECT_0 + 2.
    if (t.wait == WaitKind::Objects && t.waitWakesOnMessages)
        finishWait(t, static_cast<std::uint32_t>(WAIT_OBJECT_0 + t.waitObjects.size()));
}

void ObjectTable::beginWait(ThreadRecord& t, std::vector<ObjectId> objects, bool waitAll, std::uint32_t timeout,
                            bool wakeOnMessages)
{
    t.waitObjects = std::move(objects);
    t.waitAll = waitAll;
    t.waitWakesOnMessages = wakeOnMessages;
    // Objects are tried before messages and the timeout, so a signalled object wins even with a
    // timeout of 0. The immediate answers return before the thread enters any waiter list or
    // schedules a timer, so there is nothing to undo.
    if (auto result = trySatisfy(t)) {
        t.waitObjects.clear();
        protocol::WaitReply reply;
        reply.result = *result;
        t.pendingReply = protocol::encodeFrame(reply);
        return;
    }
    if (wakeOnMessages && (!t.sent.empty() || !t.posted.empty() || t.quitPending || m_k.timers().anyPending(t))) {
        protocol::WaitReply reply;
        reply.result = static_cast<std::uint32_t>(WAIT_OBJECT_0 + t.waitObjects.size());
        t.waitObjects.clear();
        t.pendingReply = protocol::encodeFrame(reply);
        return;
    }
    if (timeout == 0) {
        t.waitObjects.clear();
        protocol::WaitReply reply;
        reply.result = WAIT_TIMEOUT;
        t.pendingReply = protocol::encodeFrame(reply);
        return;
    }
    t.wait = WaitKind::Objects;
    for (ObjectId id : t.waitObjects)
        get(id)->waiters.push_back(t.id);
    if (timeout != INFINITE) {
        ThreadId tid = t.id;
        t.timeoutEvent = m_k.due().schedule(m_k.now() + timeout, [this, tid] {
            ThreadRecord* w = m_k.thread(tid);
            if (w == nullptr || w->wait != WaitKind::Objects)
                return;
            // Cleared first so that finishWait doesn't try to cancel the event that is just
            // running.
            w->timeoutEvent = 0;
            finishWait(*w, WAIT_TIMEOUT);
        });
    }
}

// Undoes a wait as finishWait does, but sends no reply.
void ObjectTable::cancelWait(ThreadRecord& t)
{
    for (ObjectId id : t.waitObjects) {
        if (KernelObject* o = get(id)) {
            eraseWaiter(*o, t.id);
            maybeDestroy(*o);
        }
    }
    t.waitObjects.clear();
    if (t.timeoutEvent != 0) {
        m_k.due().cancel(t.timeoutEvent);
        t.timeoutEvent = 0;
    }
}

void ObjectTable::signalChanged(KernelObject& o)
{
    ObjectId id = o.id;
    // Works on a copy, since finishWait removes threads from the object's own list and may destroy
    // the object.
    std::vector<ThreadId> waiters = o.waiters;
    for (ThreadId tid : waiters) {
        ThreadRecord* t = m_k.thread(tid);
        if (t == nullptr || t->wait != WaitKind::Objects)
            continue;
        if (auto result = trySatisfy(*t))
            finishWait(*t, *result);
        // Stops once nothing is left to hand out. With three threads waiting on an auto-reset
        // event, the first uses up the signal and the loop ends; a manual-reset event stays
        // signalled and all three are tried.
        KernelObject* still = get(id);
        if (still == nullptr || (still->kind != ObjectKind::Mutex && !still->signalled))
            break;
        if (still->kind == ObjectKind::Mutex && still->owner != 0)
            break;
    }
}

void ObjectTable::setEvent(KernelObject& o)
{
    o.signalled = true;
    signalChanged(o);
}

void ObjectTable::pulseEvent(KernelObject& o)
{
    // Releases the threads waiting now (one for an auto-reset event), then resets.
    ObjectId id = o.id;
    o.signalled = true;
    signalChanged(o);
    // The last released waiter may have taken the event with it, so it is looked up again.
    if (KernelObject* still = get(id))
        still->signalled = false;
}

void ObjectTable::threadEnded(ThreadRecord& t)
{
    // The ending thread leaves its own waits first, so that freeing its mutexes can't hand one
    // back to it.
    cancelWait(t);
    std::vector<ObjectId> owned;
    for (auto& [id, o] : m_objects) {
        if (o->kind == ObjectKind::Mutex && o->owner == t.id)
            owned.push_back(id);
    }
    // The ids were collected beforehand because signalChanged can destroy objects, which would
    // upset a loop over m_objects.
    for (ObjectId id : owned) {
        KernelObject* o = get(id);
        if (o == nullptr)
            continue;
        o->owner = 0;
        o->recursion = 0;
        // Set before signalChanged so that a waiter taking the mutex now gets the WAIT_ABANDONED_0
        // result.
        o->abandoned = true;
        signalChanged(*o);
    }
}

}  // namespace unitkernel
