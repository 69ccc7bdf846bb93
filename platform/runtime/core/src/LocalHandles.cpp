/*
 * Maps handle values to shared objects in one process-wide table guarded by its mutex. add gives
 * out the next unused value, get looks it up, and close takes the entry out before closing the
 * object. A caller that fetched the object earlier keeps it alive through its own shared_ptr, even
 * after it has been closed.
 */
#include "runtime/LocalHandles.h"

#include <map>
#include <mutex>

namespace ceruntime {

namespace {

// Kernel handles stay below 0x40000000; the file API's handles are 0x40000001..0x40FFFFFF
// (cefiles/FileHandles.h); local ones are 0x41000000 + 4n, so no value means two things.
constexpr std::uintptr_t kFirst = 0x41000000;
constexpr std::uintptr_t kLast = 0x7FFFFFFC;

struct Table {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<LocalObject>> objects;
    std::uintptr_t next = kFirst;
};

Table& table()
{
    // Never deleted, so handles can still be looked up while static objects are destroyed at exit.
    static Table* t = new Table;
    return *t;
}

}  // namespace

HANDLE LocalHandles::add(std::shared_ptr<LocalObject> object)
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (std::uintptr_t tries = 0; tries < (kLast - kFirst) / 4; ++tries) {
        std::uintptr_t value = t.next;
        // Moves on even when the value is taken, and wraps after kLast, so a closed handle's value
        // is not reused at once.
        t.next = value >= kLast ? kFirst : value + 4;
        if (t.objects.count(value) == 0) {
            t.objects.emplace(value, std::move(object));
            return reinterpret_cast<HANDLE>(value);
        }
    }
    return nullptr;
}

std::shared_ptr<LocalObject> LocalHandles::get(HANDLE handle)
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool LocalHandles::isLocal(HANDLE handle)
{
    auto v = reinterpret_cast<std::uintptr_t>(handle);
    // Tests the range only; a closed handle still counts as local.
    return v >= kFirst && v <= kLast;
}

bool LocalHandles::close(HANDLE handle, BOOL& result)
{
    std::shared_ptr<LocalObject> object;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == t.objects.end())
            return false;
        object = std::move(it->second);
        t.objects.erase(it);
    }
    // Runs outside the lock, so an object's close can use the table itself without deadlock.
    result = object->close();
    return true;
}

}  // namespace ceruntime
