/*
 * Keeps one holder pointer and the last accepted finger position behind one mutex, so each
 * decision and its state change happen together. accept feeds the position; leave and take change
 * the holder and return where the finger must be lifted.
 */
#include "TouchOwner.h"

namespace unitconsole {

void TouchOwner::join(const void* viewer)
{
    std::lock_guard lock(m_mutex);
    if (m_holder == nullptr)
        m_holder = viewer;
}

// Runs with m_mutex already held by leave or take, and must not lock it again: std::mutex is not
// recursive.
std::optional<TouchOwner::Lift> TouchOwner::release()
{
    if (!m_down)
        return std::nullopt;
    m_down = false;
    return Lift{m_x, m_y};
}

std::optional<TouchOwner::Lift> TouchOwner::leave(const void* viewer)
{
    std::lock_guard lock(m_mutex);
    if (m_holder != viewer)
        return std::nullopt;
    m_holder = nullptr;
    return release();
}

std::optional<TouchOwner::Lift> TouchOwner::take(const void* viewer)
{
    std::lock_guard lock(m_mutex);
    if (m_holder == viewer)
        return std::nullopt;
    m_holder = viewer;
    return release();
}

bool TouchOwner::accept(const void* viewer, TouchKind kind, int x, int y)
{
    std::lock_guard lock(m_mutex);
    // Only a Down claims a free touch; a Move or Up then still fails the holder check below.
    if (m_holder == nullptr && kind == TouchKind::Down)
        m_holder = viewer;
    if (m_holder != viewer)
        return false;
    if (kind != TouchKind::Down && !m_down)
        return false;  // its finger was lifted when the touch changed hands
    m_down = kind != TouchKind::Up;
    m_x = x;
    m_y = y;
    return true;
}

bool TouchOwner::holds(const void* viewer) const
{
    std::lock_guard lock(m_mutex);
    return m_holder == viewer;
}

bool TouchOwner::held() const
{
    std::lock_guard lock(m_mutex);
    return m_holder != nullptr;
}

}  // namespace unitconsole
