// The trace lines of message traffic: a send once it is answered (`send ... = result`, a
// WM_COPYDATA as `copydata ...`), a notify, a post, and a message not delivered because of its
// pointer (`refused KIND ...: why`). The trace holds no pointer values: a text that crossed
// processes shows as the text (PointerGuard), anything else as its number.
#pragma once

#include "ThreadRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace unitkernel {

class KernelState;

class MessageTrace {
public:
    // Why a pointer message is never posted or notified: it is read after its sender went on,
    // when whatever its pointer showed may be gone.
    static constexpr const char* kSyncOnly = "a message that carries a pointer is only sent and waited for";

    explicit MessageTrace(KernelState& k) : m_k(k) {}

    // A waited-for send, when its answer comes (window-manager messages and notifies are not
    // traced); `text` is what a marshalled WM_GETTEXT brought back.
    void answered(const SentMessage& m, std::int64_t result, const std::vector<std::uint8_t>* text = nullptr);
    void notified(const std::string& senderExe, const std::string& targetLabel, std::uint32_t message,
                  std::uint64_t wParam, std::int64_t lParam);
    void posted(const std::string& senderExe, WindowHandle target, std::uint32_t message, std::uint64_t wParam,
                std::int64_t lParam);
    // PostThreadMessage: the target is written `thread=<id>`.
    void postedToThread(const std::string& senderExe, ThreadId target, std::uint32_t message, std::uint64_t wParam,
                        std::int64_t lParam);
    // `refused KIND SENDER -> TARGET NAME W L: WHY` (KIND send, post or notify; TARGET
    // `broadcast` for 0xFFFF).
    void refused(const std::string& kind, const std::string& senderExe, WindowHandle target, std::uint32_t message,
                 std::uint64_t wParam, std::int64_t lParam, const std::string& why);
    void refusedPostToThread(const std::string& senderExe, ThreadId target, std::uint32_t message,
                             std::uint64_t wParam, std::int64_t lParam, const std::string& why);

private:
    // `NAME W L`, the end every line of a message shares.
    std::string tail(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) const;

    KernelState& m_k;
};

}  // namespace unitkernel
