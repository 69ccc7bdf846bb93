/*
 * Plain functions that forward to the one shared g_GpsPort and return its results unchanged.
 */
#include "coordination/GpsApi.h"

#include "coordination/CGpsPort.h"

int StartGpsApi()
{
    return g_GpsPort.Start();
}

int StopGpsApi()
{
    return g_GpsPort.Stop();
}

double GetGroundSpeed()
{
    return g_GpsPort.GroundSpeed();
}

int GetReceiverStatus()
{
    return g_GpsPort.ReceiverStatus();
}
