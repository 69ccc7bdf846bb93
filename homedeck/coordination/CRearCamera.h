// The rear-camera status of the device I/O library (1 = the camera view is active).
#pragma once

class CRearCamera {
public:
    static int Status();
};
