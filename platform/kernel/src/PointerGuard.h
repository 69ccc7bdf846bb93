// What a sent message's pointer becomes on its way to the receiver (protocol/PointerMessages.h).
// Within one process a pointer stays valid and passes as it is: the sender waits while the
// receiver reads or fills what it shows. Across processes only the copy made by the sender's
// runtime may travel; a bare pointer of another process, or of the host (a scenario's `send`,
// the console), is refused before it is queued, so no receiver ever reads through it.
#pragma once

#include "ThreadRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace unitkernel {

class PointerGuard {
public:
    // Makes the message ready for a receiver in the sender's own process or not: a marshalled
    // text goes back to the pointer it came with for the same process; a WM_GETTEXT buffer for
    // another process is cut to what a marshalled text may hold. nullopt when the message may
    // go; else why it is refused (for the trace).
    static std::optional<std::string> prepare(SentMessage& m, bool sameProcess, const std::string& receiverExe);

    // The text a marshalled WM_GETTEXT brought back, cut at its first NUL and to its buffer
    // (one char is kept for the NUL): the receiver's word about its length is not trusted.
    static std::vector<std::uint8_t> returnedText(const SentMessage& m, const std::vector<std::uint8_t>& replyData);
    static bool returnsText(const SentMessage& m);

    // The message's lParam as the trace shows it: a marshalled text as the quoted text (cut to
    // its first 64 bytes), anything else as the number.
    static std::string traceLParam(const SentMessage& m);
    static std::string traceText(const std::vector<std::uint8_t>& text);
};

}  // namespace unitkernel
