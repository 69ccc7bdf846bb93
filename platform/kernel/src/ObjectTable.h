// Kernel objects (mutexes, events, processes, threads, module objects), their names, the
// per-process handle tables, and the waits on them.
#pragma once

#include "KernelObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;
struct ProcessRecord;
struct ThreadRecord;

class ObjectTable {
public:
    static constexpr std::uint64_t kCurrentProcess = ~0ull;      // (HANDLE)-1
    static constexpr std::uint64_t kCurrentThread = ~0ull - 1;   // (HANDLE)-2

    explicit ObjectTable(KernelState& k);

    KernelObject& create(ObjectKind kind, const std::string& name = "");
    KernelObject* get(ObjectId id);
    KernelObject* findNamed(const std::string& name);
    // The object of the process, while the process or a handle to it keeps it.
    KernelObject* processObject(ProcessId process);
    // Every object that exists (for checks of the tables after a process died).
    const std::map<ObjectId, std::unique_ptr<KernelObject>>& all() const { return m_objects; }
    // 0 when the process's table is full.
    std::uint64_t addHandle(ProcessRecord& p, ObjectId id);
    // The object of a handle of the caller (pseudo handles included), or nullptr.
    KernelObject* resolve(ThreadRecord& caller, std::uint64_t handle);
    KernelObject* resolveIn(const ProcessRecord& p, std::uint64_t handle);
    bool closeHandle(ProcessRecord& p, std::uint64_t handle);
    void closeAll(ProcessRecord& p);
    // Drops a reference that a process or thread record kept on its own object.
    void releaseInternal(ObjectId id);

    // The thread has ended: the mutexes it owns are abandoned; its wait is cancelled.
    void threadEnded(ThreadRecord& t);
    // Something about the object changed: satisfy the waits that can be satisfied now.
    void signalChanged(KernelObject& o);
    void setEvent(KernelObject& o);
    void pulseEvent(KernelObject& o);

    // Starts a wait of the running thread; replies at once when it is already satisfied.
    void beginWait(ThreadRecord& t, std::vector<ObjectId> objects, bool waitAll, std::uint32_t timeout,
                   bool wakeOnMessages = false);
    // A message arrived for a thread in MsgWaitForMultipleObjects.
    void messageArrived(ThreadRecord& t);
    void cancelWait(ThreadRecord& t);

private:
    bool signalledFor(const KernelObject& o, const ThreadRecord& t) const;
    // Takes the object for the thread (mutex ownership, auto-reset); true if it was abandoned.
    bool acquire(KernelObject& o, ThreadRecord& t);
    // The wait result if the thread's wait can be satisfied now (and satisfies it).
    std::optional<std::uint32_t> trySatisfy(ThreadRecord& t);
    void finishWait(ThreadRecord& t, std::uint32_t result);
    void maybeDestroy(KernelObject& o);

    KernelState& m_k;
    std::map<ObjectId, std::unique_ptr<KernelObject>> m_objects;
    std::map<std::string, ObjectId> m_names;
    ObjectId m_nextId = 1;
};

}  // namespace unitkernel
