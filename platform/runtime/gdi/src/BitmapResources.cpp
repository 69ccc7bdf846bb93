/*
 * Keeps one process-wide lookup of embedded bitmap bytes, by number and by folded name.
 * Registration stores a span over the caller's bytes without copying them, and a lookup hands that
 * span back, so the mutex guards the two maps and not the bytes. Names are folded both when stored
 * and when looked up, which makes the match independent of case.
 */
#include "gdi/BitmapResources.h"

#include <map>
#include <mutex>

namespace gdi {

namespace {

// Changes ASCII letters only, whatever the locale: "logo1" becomes "LOGO1".
std::string folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Built on first use, so registrations from static initialisers of any order find it ready.
struct Table {
    std::mutex mutex;
    std::map<unsigned, std::span<const unsigned char>> byId;
    std::map<std::string, std::span<const unsigned char>> byName;
};

Table& table()
{
    static Table* const t = new Table();  // never destroyed, like the static data it points to
    return *t;
}

}  // namespace

void RegisterBitmapResource(unsigned id, const unsigned char* data, std::size_t size)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Registering an id again replaces the earlier bytes.
    t.byId[id] = std::span<const unsigned char>(data, size);
}

void RegisterNamedBitmapResource(const char* name, const unsigned char* data, std::size_t size)
{
    if (name == nullptr)
        return;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.byName[folded(name)] = std::span<const unsigned char>(data, size);
}

std::span<const unsigned char> FindBitmapResource(unsigned id)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.byId.find(id);
    return it == t.byId.end() ? std::span<const unsigned char>() : it->second;
}

std::span<const unsigned char> FindNamedBitmapResource(std::string_view name)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.byName.find(folded(name));
    return it == t.byName.end() ? std::span<const unsigned char>() : it->second;
}

}  // namespace gdi
