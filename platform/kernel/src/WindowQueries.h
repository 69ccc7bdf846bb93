// What can be asked about windows (their records, relations, lookups) and the changes that
// notify nobody (text, styles, ids).
#pragma once

#include "kernel/KernelTypes.h"

#include <protocol/Messages.h>

#include <cstdint>
#include <string>

namespace unitkernel {

class KernelState;
struct ThreadRecord;

class WindowQueries {
public:
    explicit WindowQueries(KernelState& k) : m_k(k) {}
    // The handlers keep a copy of this (it holds only the kernel).
    void registerHandlers() const;

private:
    void info(ThreadRecord& t, WindowHandle h) const;
    void related(ThreadRecord& t, WindowHandle h, std::uint32_t relation) const;
    void setText(WindowHandle h, const std::string& text, protocol::SetWindowTextReply& reply) const;
    void setLong(const protocol::SetWindowLongRequest& r, protocol::SetWindowLongReply& reply) const;

    KernelState& m_k;
};

}  // namespace unitkernel
