// Whether looking for an awaited frame without sleeping has paid lately. Both ends of a unit
// connection keep one per kind of wait: the kernel for the next request of a thread that holds
// the turn, a thread for the kernel's answer and for the end of a wait it was told of.
#pragma once

#include <chrono>

namespace protocol {

class SpinHistory {
public:
    // A history starts as if its waits had been quick so far, or slow (waits known to be long
    // mostly: they are looked through only once some have turned out short).
    explicit SpinHistory(bool quickSoFar = true) : m_share(quickSoFar ? kWhole : 0) {}

    // True while most recent waits ended within the spin time: looking then catches the frame
    // before a sleep and a wake-up would have; otherwise the look only burns a CPU.
    bool worthSpinning() const { return m_share >= kThreshold; }
    // One wait has ended after `took` (slept-through waits count too: their length includes
    // the wake-up, so one that still ended within `spin` says that looking would have paid).
    void record(std::chrono::steady_clock::duration took, std::chrono::microseconds spin);

private:
    // The share of quick waits in 1/256, each wait weighing 1/8: three misses in a row stop
    // the looks, and after a long run of slow waits some ten quick ones start them again.
    static constexpr int kWhole = 256;
    static constexpr int kThreshold = kWhole * 3 / 4;
    int m_share;
};

}  // namespace protocol
