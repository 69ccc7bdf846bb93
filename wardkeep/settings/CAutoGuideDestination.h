// A navigation destination from the car side that waits for the navigation program: stored
// when the car sends it while the navigation is not running, delivered when the navigation
// reports that its start-up warning screen was closed. A second destination before delivery
// replaces the first.
#pragma once

#include <array>
#include <cstdint>

class CAutoGuideDestination {
public:
    static constexpr std::size_t SIZE = 8;
    using Bytes = std::array<std::uint8_t, SIZE>;

    void Store(const Bytes& bytes);
    bool IsPending() const { return m_bPending != 0; }
    // The stored bytes; the pending mark is cleared.
    Bytes Take();

private:
    std::uint8_t m_bPending = 0;
    Bytes m_bytes{};
};

extern CAutoGuideDestination g_AutoGuideDestination;
