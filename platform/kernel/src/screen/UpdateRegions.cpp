/*
 * Keeps one entry per window that has something to paint, and drops the entry as soon as its area
 * becomes empty, so that an entry's presence alone means paint is due. Areas accumulate until they
 * are validated, clipped away or taken.
 */
#include "UpdateRegions.h"

namespace unitkernel {

void UpdateRegions::invalidate(WindowHandle h, const gfx::Region& area, bool erase)
{
    // Without this, the lookup below would create an entry with an empty area.
    if (area.empty())
        return;
    Pending& p = m_pending[h];
    p.area.unite(area);
    // An erase request sticks until the entry goes, even if later invalidations do not ask for it.
    p.erase = p.erase || erase;
    p.handed = false;
}

void UpdateRegions::validate(WindowHandle h, const gfx::Rect* rect)
{
    auto it = m_pending.find(h);
    if (it == m_pending.end())
        return;
    if (rect != nullptr) {
        it->second.area.subtract(*rect);
        it->second.handed = false;
        // What remains keeps its erase flag.
        if (!it->second.area.empty())
            return;
    }
    m_pending.erase(it);
}

UpdateRegions::Pending UpdateRegions::take(WindowHandle h)
{
    auto it = m_pending.find(h);
    if (it == m_pending.end())
        return {};
    Pending p = std::move(it->second);
    m_pending.erase(it);
    p.handed = false;
    return p;
}

void UpdateRegions::clip(WindowHandle h, const gfx::Region& area)
{
    auto it = m_pending.find(h);
    if (it == m_pending.end())
        return;
    it->second.area.intersect(area);
    if (it->second.area.empty())
        m_pending.erase(it);
}

const UpdateRegions::Pending* UpdateRegions::find(WindowHandle h) const
{
    auto it = m_pending.find(h);
    return it == m_pending.end() ? nullptr : &it->second;
}

UpdateRegions::Pending* UpdateRegions::find(WindowHandle h)
{
    auto it = m_pending.find(h);
    return it == m_pending.end() ? nullptr : &it->second;
}

}  // namespace unitkernel
