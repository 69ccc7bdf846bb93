/*
 * Keeps one destination and its pending mark; Take does not test the mark, so check IsPending
 * first.
 */
#include "wardkeep/settings/CAutoGuideDestination.h"

constinit CAutoGuideDestination g_AutoGuideDestination;

void CAutoGuideDestination::Store(const Bytes& bytes)
{
    m_bytes = bytes;
    m_bPending = 1;
}

CAutoGuideDestination::Bytes CAutoGuideDestination::Take()
{
    m_bPending = 0;
    return m_bytes;
}
