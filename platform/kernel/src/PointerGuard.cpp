/*
 * Decides whether a message with a pointer may go to its receiver, and how its text is cut and
 * shown. prepare runs on the way out and may change the message: it drops the copy or limits
 * wParam. returnsText and returnedText handle the way back and rely on the marshalled flag and
 * wParam that prepare left. The trace functions read the same fields, so they show the message in
 * its present form.
 */
#include "PointerGuard.h"

#include "TraceLog.h"

#include <protocol/Limits.h>
#include <protocol/PointerMessages.h>

#include <algorithm>

namespace unitkernel {

namespace p = protocol;

namespace {

constexpr std::size_t kTracedTextBytes = 64;

}  // namespace

std::optional<std::string> PointerGuard::prepare(SentMessage& m, bool sameProcess, const std::string& receiverExe)
{
    if (m.system)
        return std::nullopt;  // the window manager's own data (WINDOWPOS) always travels
    const p::PointerUse use = p::pointerUse(m.message, m.wParam);
    if (m.marshalled) {
        if (sameProcess && use != p::PointerUse::CopyData) {
            // The receiver reads and writes through the sender's own pointer, as on the device.
            m.marshalled = false;
            // With the flag and the copy gone, returnsText is false and traceLParam shows the
            // plain number.
            m.data.reset();
        } else if (use == p::PointerUse::TextOut) {
            m.wParam = std::min<std::uint64_t>(m.wParam, p::kMaxCopyData);
        }
        return std::nullopt;
    }
    // Null pointers pass between processes because there is nothing to read through them.
    if (sameProcess || use == p::PointerUse::None || p::pointersAreNull(m.message, m.wParam, m.lParam))
        return std::nullopt;
    return "a pointer of " + m.senderExe + " is not valid in " + receiverExe;
}

bool PointerGuard::returnsText(const SentMessage& m)
{
    return m.marshalled && !m.system && p::pointerUse(m.message, m.wParam) == p::PointerUse::TextOut;
}

std::vector<std::uint8_t> PointerGuard::returnedText(const SentMessage& m, const std::vector<std::uint8_t>& replyData)
{
    if (m.wParam == 0)
        return {};
    // wParam counts the NUL: with wParam 5, a reply of "abcdefg" is cut to "abcd". Zero was
    // handled above, as the subtraction would wrap.
    const std::size_t room = static_cast<std::size_t>(m.wParam - 1);
    auto end = std::find(replyData.begin(), replyData.end(), std::uint8_t{0});
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end - replyData.begin()), room);
    return std::vector<std::uint8_t>(replyData.begin(), replyData.begin() + static_cast<std::ptrdiff_t>(length));
}

std::string PointerGuard::traceText(const std::vector<std::uint8_t>& text)
{
    const std::size_t shown = std::min(text.size(), kTracedTextBytes);
    std::string quoted = TraceLog::quote(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(shown)));
    return shown < text.size() ? quoted + "..." : quoted;
}

std::string PointerGuard::traceLParam(const SentMessage& m)
{
    if (m.marshalled && !m.system && p::pointerUse(m.message, m.wParam) == p::PointerUse::TextIn && m.data)
        return traceText(*m.data);
    if (returnsText(m))
        return "0";  // the buffer is the receiver's own; what it wrote follows the result
    return std::to_string(m.lParam);
}

}  // namespace unitkernel
