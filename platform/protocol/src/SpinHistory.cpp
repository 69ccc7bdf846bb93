/*
 * Moves the share an eighth of the way towards kWhole or zero per recorded duration.
 */
#include "protocol/SpinHistory.h"

namespace protocol {

void SpinHistory::record(std::chrono::steady_clock::duration took, std::chrono::microseconds spin)
{
    const int quick = took <= spin ? kWhole : 0;
    m_share += (quick - m_share) / 8;
}

}  // namespace protocol
