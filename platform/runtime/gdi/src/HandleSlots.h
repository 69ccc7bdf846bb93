// Handle values for one kind of GDI thing. A freed slot is reused only after kReuseDelay other
// slots were freed: a stale handle is refused for a good while instead of reaching a newer
// object, yet the set of values stays bounded, so wrappers kept per handle value by the
// framework do not grow without end.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace gdi {

template <class T>
class HandleSlots {
public:
    static constexpr std::size_t kReuseDelay = 256;
    static constexpr int kTagBits = 4;

    explicit HandleSlots(unsigned tag) : tag_(tag) {}

    std::uintptr_t add(T value)
    {
        std::size_t index = slots_.size();
        if (free_.size() > kReuseDelay) {
            index = free_.front();
            free_.pop_front();
            slots_[index] = std::move(value);
        } else {
            slots_.push_back(std::move(value));
        }
        return ((static_cast<std::uintptr_t>(index) + 1) << kTagBits) | tag_;
    }

    // The slot's content, or null for a value that is not a live handle of this kind.
    T* find(std::uintptr_t value)
    {
        const std::size_t index = indexOf(value);
        return index < slots_.size() && slots_[index] ? &slots_[index] : nullptr;
    }
    const T* find(std::uintptr_t value) const { return const_cast<HandleSlots*>(this)->find(value); }

    T take(std::uintptr_t value)
    {
        T* slot = find(value);
        if (slot == nullptr)
            return T{};
        T out = std::move(*slot);
        *slot = T{};
        free_.push_back(indexOf(value));
        return out;
    }

private:
    std::size_t indexOf(std::uintptr_t value) const
    {
        if ((value & ((1u << kTagBits) - 1)) != tag_ || (value >> kTagBits) == 0)
            return SIZE_MAX;
        return static_cast<std::size_t>((value >> kTagBits) - 1);
    }

    unsigned tag_;
    std::vector<T> slots_;
    std::deque<std::size_t> free_;
};

}  // namespace gdi
