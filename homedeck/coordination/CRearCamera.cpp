/*
 * Passes the device library's status through unchanged, asking anew each time.
 */
#include "coordination/CRearCamera.h"

#include <ce/iocontrol.h>

int CRearCamera::Status()
{
    return GetRearCamStatus();
}
