/*
 * Turns each piece of message traffic into one line of text and hands it to KernelState::trace.
 * Most lines name the sender, the target and then the shared tail of message name, wParam and
 * lParam. An answered send builds its own line, because its lParam may be shown as text and its
 * result and waiting time follow. Window labels and message names are looked up in the kernel
 * state when the line is written.
 */
#include "MessageTrace.h"

#include "KernelState.h"
#include "PointerGuard.h"
#include "WindowTable.h"

#include <ce/winuser.h>

namespace unitkernel {

namespace {

// Writes two lowercase digits per byte, high half first, so the bytes 0x4F 0x0A become "4f0a"; no
// bytes give an empty string.
std::string hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace

// wParam is printed as a signed number, so a value with all 64 bits set shows as -1.
std::string MessageTrace::tail(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) const
{
    return m_k.names().nameOf(message) + " " + std::to_string(static_cast<std::int64_t>(wParam)) + " " +
           std::to_string(lParam);
}

void MessageTrace::answered(const SentMessage& m, std::int64_t result, const std::vector<std::uint8_t>* text)
{
    if (m.system || m.notify)
        return;
    // A send that held its sender up in unit time says for how long (most are answered at once).
    const UnitMs waited = m_k.now() > m.sentAt ? m_k.now() - m.sentAt : 0;
    // Stays empty for a wait of 0, so sends answered at once carry no suffix; sentAt 100 and an
    // answer at 130 give " (waited 30 ms)".
    const std::string waitNote = waited > 0 ? " (waited " + std::to_string(waited) + " ms)" : std::string();
    // Only a marshalled WM_COPYDATA has its bytes in m.data to show; one that was not marshalled
    // takes the general send line below.
    if (m.marshalled && m.message == WM_COPYDATA) {
        std::size_t len = m.data ? m.data->size() : 0;
        // Missing or empty data drops the hex part together with its space: two bytes give "len=2
        // 4f4b = 1", none give "len=0 = 1".
        std::string payload = m.data && !m.data->empty() ? hex(*m.data) + " " : std::string();
        m_k.trace("copydata " + m.senderExe + " -> " + m.targetLabel + " dw=" + std::to_string(m.dwData) +
                  " len=" + std::to_string(len) + " " + payload + "= " + std::to_string(result) + waitNote);
        return;
    }
    // With no text from the receiver nothing is added, and the wait note follows the result
    // directly.
    const std::string returned = text ? " " + PointerGuard::traceText(*text) : std::string();
    m_k.trace("send " + m.senderExe + " -> " + m.targetLabel + " " + m_k.names().nameOf(m.message) + " " +
              std::to_string(static_cast<std::int64_t>(m.wParam)) + " " + PointerGuard::traceLParam(m) + " = " +
              std::to_string(result) + returned + waitNote);
}

void MessageTrace::notified(const std::string& senderExe, const std::string& targetLabel, std::uint32_t message,
                            std::uint64_t wParam, std::int64_t lParam)
{
    m_k.trace("notify " + senderExe + " -> " + targetLabel + " " + tail(message, wParam, lParam));
}

void MessageTrace::posted(const std::string& senderExe, WindowHandle target, std::uint32_t message,
                          std::uint64_t wParam, std::int64_t lParam)
{
    m_k.trace("post " + senderExe + " -> " + m_k.windows().label(target) + " " + tail(message, wParam, lParam));
}

void MessageTrace::postedToThread(const std::string& senderExe, ThreadId target, std::uint32_t message,
                                  std::uint64_t wParam, std::int64_t lParam)
{
    m_k.trace("post " + senderExe + " -> thread=" + std::to_string(target) + " " + tail(message, wParam, lParam));
}

void MessageTrace::refused(const std::string& kind, const std::string& senderExe, WindowHandle target,
                           std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, const std::string& why)
{
    const std::string to = target == WindowTable::kBroadcast ? std::string("broadcast") : m_k.windows().label(target);
    m_k.trace("refused " + kind + " " + senderExe + " -> " + to + " " + tail(message, wParam, lParam) + ": " + why);
}

void MessageTrace::refusedPostToThread(const std::string& senderExe, ThreadId target, std::uint32_t message,
                                       std::uint64_t wParam, std::int64_t lParam, const std::string& why)
{
    m_k.trace("refused post " + senderExe + " -> thread=" + std::to_string(target) + " " +
              tail(message, wParam, lParam) + ": " + why);
}

}  // namespace unitkernel
