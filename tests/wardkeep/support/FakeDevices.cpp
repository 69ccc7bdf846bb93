/*
 * Holds the tables behind the fake handles: DCs, bitmaps, events, processes and mutexes, plus the
 * file entries a test declares. One counter numbers all of its handles, so closing or looking up a
 * handle can tell its kind by the table it is found in. Creating adds to a table and releasing
 * removes from it, which lets the Live counts and open counters expose leaks. State lives in a
 * single instance and carries over between tests until Reset.
 */
#include "support/FakeDevices.h"

#include "support/FakeUnit.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

FakeDevices& FakeDevices::Get()
{
    static FakeDevices devices;
    return devices;
}

// Assigning a fresh object restores every default, hooks included, while references from Get stay
// valid. Handle numbering also restarts, so a handle kept from before may equal a new one.
void FakeDevices::Reset()
{
    *this = FakeDevices();
}

HANDLE FakeDevices::NewHandle()
{
    return reinterpret_cast<HANDLE>(m_next++);
}

HDC FakeDevices::NewDC(const std::string& kind, HWND wnd)
{
    HDC dc = static_cast<HDC>(NewHandle());
    m_dcs[dc] = Dc{kind, wnd, nullptr};
    return dc;
}

HDC FakeDevices::MakePaintDC()
{
    return NewDC("paint", nullptr);
}

bool FakeDevices::ReleaseWindowDC(HDC dc)
{
    auto found = m_dcs.find(dc);
    // Window, screen and paint DCs are accepted here; memory DCs must go through DeleteMemoryDC,
    // as GDI pairs ReleaseDC and DeleteDC.
    if (found == m_dcs.end() || found->second.kind == "memory") {
        return false;
    }
    m_dcs.erase(found);
    return true;
}

bool FakeDevices::DeleteMemoryDC(HDC dc)
{
    auto found = m_dcs.find(dc);
    if (found == m_dcs.end() || found->second.kind != "memory") {
        return false;
    }
    m_dcs.erase(found);
    return true;
}

HGDIOBJ FakeDevices::Select(HDC dc, HGDIOBJ object)
{
    auto found = m_dcs.find(dc);
    if (found == m_dcs.end()) {
        return nullptr;
    }
    if (object != nullptr && m_bitmaps.count(object) != 0) {
        for (const auto& [other, state] : m_dcs) {
            // GDI allows a bitmap in only one DC at a time. Selecting it again into the same DC is
            // fine, and the flag stays set until it is reset.
            if (other != dc && state.selected == object) {
                doubleSelection = true;
            }
        }
    }
    HGDIOBJ previous = found->second.selected;
    found->second.selected = object;
    // A DC starts with a stock 1 x 1 bitmap; that is what comes back first.
    return previous != nullptr ? previous : reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(0x4000));
}

HBITMAP FakeDevices::NewBitmap(const std::string& name, int width, int height)
{
    HBITMAP bitmap = static_cast<HBITMAP>(NewHandle());
    m_bitmaps[bitmap] = Bitmap{name, width, height};
    return bitmap;
}

bool FakeDevices::DeleteBitmap(HGDIOBJ object)
{
    return m_bitmaps.erase(object) != 0;
}

bool FakeDevices::BitmapSize(HGDIOBJ object, int& width, int& height) const
{
    auto found = m_bitmaps.find(object);
    if (found == m_bitmaps.end()) {
        return false;
    }
    width = found->second.width;
    height = found->second.height;
    return true;
}

std::string FakeDevices::DcName(HDC dc) const
{
    auto found = m_dcs.find(dc);
    if (found == m_dcs.end()) {
        return "?";
    }
    if (found->second.kind != "memory") {
        return found->second.kind;
    }
    // A memory DC is named after its bitmap. It reads "none" before any selection, after the stock
    // bitmap is put back, or once the selected bitmap was deleted.
    auto bitmap = m_bitmaps.find(found->second.selected);
    return bitmap == m_bitmaps.end() ? "none" : bitmap->second.name;
}

int FakeDevices::LiveWindowDCs() const
{
    return static_cast<int>(std::count_if(m_dcs.begin(), m_dcs.end(), [](const auto& dc) {
        return dc.second.kind == "window" || dc.second.kind == "screen";
    }));
}

int FakeDevices::LiveMemoryDCs() const
{
    return static_cast<int>(
        std::count_if(m_dcs.begin(), m_dcs.end(), [](const auto& dc) { return dc.second.kind == "memory"; }));
}

HANDLE FakeDevices::NewProcessHandle()
{
    HANDLE handle = NewHandle();
    m_processHandles.insert(handle);
    ++openProcessHandles;
    return handle;
}

bool FakeDevices::CloseKnownHandle(HANDLE handle)
{
    // Without the null test, closing null before any thread exists would match the empty
    // threadHandle.
    if (handle != nullptr && handle == threadHandle) {
        threadHandleClosed = true;
        return true;
    }
    if (m_processHandles.erase(handle) != 0) {
        --openProcessHandles;
        return true;
    }
    if (events.erase(handle) != 0) {
        // Leaves a trace line so that the closing can be ordered against "setevent" and
        // "waitthread".
        FakeUnit::Get().Record("closeevent");
        return true;
    }
    auto mutex = m_mutexHandles.find(handle);
    if (mutex != m_mutexHandles.end()) {
        // The name lives until its last handle closes: after two opens the first close leaves 1
        // and the second removes it. The handle entry goes last because its name is the key used
        // here.
        if (--m_mutexCounts[mutex->second] == 0) {
            m_mutexCounts.erase(mutex->second);
        }
        m_mutexHandles.erase(mutex);
        return true;
    }
    return false;
}

void FakeDevices::SignalAllEvents()
{
    for (auto& [event, signalled] : events) {
        signalled = true;
    }
}

DWORD FakeDevices::RunThread()
{
    // Runs on the calling thread, so it returns only when the routine does.
    return threadStart != nullptr ? threadStart(threadParameter) : 0;
}

void FakeDevices::AddEntry(const std::string& path, const std::string& name, DWORD attributes)
{
    entries[Upper(path)] = FoundEntry{name, attributes};
}

void FakeDevices::RemoveEntry(const std::string& path)
{
    entries.erase(Upper(path));
}

const FakeDevices::FoundEntry* FakeDevices::Lookup(const std::string& path) const
{
    // The pointer refers into the map and is valid until that entry is removed or the object is
    // reset.
    auto found = entries.find(Upper(path));
    return found == entries.end() ? nullptr : &found->second;
}

HANDLE FakeDevices::OpenMutex(const std::string& name, bool& existed)
{
    // Must be evaluated before the count is raised, or every open would report an existing mutex.
    existed = FakeUnit::Get().existingMutexes.count(name) != 0 || m_mutexCounts[name] > 0;
    ++m_mutexCounts[name];
    HANDLE handle = NewHandle();
    m_mutexHandles[handle] = name;
    return handle;
}
