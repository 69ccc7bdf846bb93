/*
 * Zeroes a settings record, then lets SetAllDefaults fill it in.
 */
#include "support/RecordBytes.h"

#include "wardkeep/settings/SharedInfoDefaults.h"

CSharedInfo DefaultRecord()
{
    CSharedInfo info{};
    SetAllDefaults(info);
    return info;
}
