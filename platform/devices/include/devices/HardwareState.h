// The unit's hardware as the programs drive it: the device I/O library (IOControl.dll), the
// audio device's wave-out volume and the GPS port driver. The kernel holds one instance, so every
// program sees one unit and the simulator can show, drive and check it.
//
// Each export has one method that updates the state and returns the trace line of the call:
//     io <exe> <Function> <arguments>
// arguments separated by blanks, doubles printed like %g ("io Wardkeep.exe SetFMTFrequency 107.9"),
// the wave-out volume as 0x and 8 upper-case hex digits. Queries append " -> <result>".
// GPS polls are not traced (they come every 900 ms).
#pragma once

#include <ce/winbase.h>

#include <optional>
#include <string>
#include <string_view>

namespace unit {

// The ground-speed and receiver-status requests of the GPS port driver.
constexpr DWORD kIoctlGpsGroundSpeed = 0x1B2050;   // out: 8-byte double, knots
constexpr DWORD kIoctlGpsReceiverStatus = 0x1B2068;  // out: 4-byte status word
constexpr DWORD kGpsStatusFix = 0x2;                 // status bit: position fix

struct AvRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct DeviceFieldCheck {
    bool known = false;    // the field name exists
    bool valid = false;    // the expected text is a number (l,t,r,b for avinrect)
    bool matches = false;
    std::string actual;    // the field's value as text
};

class HardwareState {
public:
    HardwareState();

    // Power-on state: LCD on, remote receiver on, nothing else running. Counters (resets,
    // calibrations), the configuration (boot-loader version, SD write-protect, GPS port) and what
    // the car decides (rear camera, vehicle speed) survive a restart of the unit.
    void PowerOn();

    // ---- the device I/O library ----
    std::string GetRearCamStatus(std::string_view exe, int* result) const;
    // Writes the boot-loader version as decimal text into a 20-byte buffer (when given).
    std::string GetBootloaderVersion(std::string_view exe, char* buffer20) const;
    std::string GetSDWriteProectStatus(std::string_view exe, int* result) const;
    std::string SetBootingDone(std::string_view exe);
    // Counts the reset; restarting the unit is the kernel's job.
    std::string ResetSystem(std::string_view exe);
    std::string CalibrateTouch(std::string_view exe);
    std::string SetRemocon(std::string_view exe, int enable);
    std::string SetLCDPower(std::string_view exe, int on);
    std::string SetBrightness(std::string_view exe, int level);
    std::string SetAudioSource(std::string_view exe, int routing);
    std::string SetAVIN(std::string_view exe, int on);
    std::string SetAVINSize(std::string_view exe, int left, int top, int right, int bottom);
    std::string SetAVINVolume(std::string_view exe, int volume);
    std::string SetFMTPower(std::string_view exe, int on);
    std::string SetFMTFrequency(std::string_view exe, double mhz);

    // ---- the audio device ----
    std::string waveOutSetVolume(std::string_view exe, DWORD volume);
    std::string waveOutGetVolume(std::string_view exe, DWORD* volume) const;

    // ---- the GPS port driver ----
    // "COM7:" for port 7.
    std::string GpsDeviceName() const;
    bool IsGpsDevice(std::string_view deviceName) const;
    // A request on the GPS port: ERROR_SUCCESS, ERROR_NOT_SUPPORTED for an unknown code,
    // ERROR_INVALID_PARAMETER for a missing or wrongly sized output buffer. Not traced.
    DWORD GpsIoControl(DWORD code, void* out, DWORD outSize, DWORD* bytesReturned) const;

    // ---- what the simulator drives (not traced here) ----
    void SetRearCamera(int status) { rearCam_ = status; }
    // The car's dimmer line as last reported to Wardkeep (WM_DIMMER).
    void SetDimmer(int value) { dimmer_ = value; }
    void SetBootloaderVersion(int version) { bootloaderVersion_ = version; }
    void SetSdWriteProtect(int status) { sdWriteProtect_ = status; }
    void SetGpsPort(int port) { gpsPort_ = port; }
    void SetGpsState(double knots, DWORD status);
    // KMH / 1.852 knots, nudged up so that knots × 1.852 is never below KMH; fix sets bit 1.
    void SetVehicleSpeedKmh(double kmh, bool fix);

    // ---- reading it back ----
    int RearCam() const { return rearCam_; }
    int Remocon() const { return remocon_; }
    int LcdPower() const { return lcdPower_; }
    int Brightness() const { return brightness_; }
    int AudioSource() const { return audioSource_; }
    int AvIn() const { return avIn_; }
    AvRect AvInRect() const { return avInRect_; }
    int AvInVolume() const { return avInVolume_; }
    int FmtPower() const { return fmtPower_; }
    double FmtFrequency() const { return fmtFrequency_; }
    DWORD WaveVolume() const { return waveVolume_; }
    int BootingDone() const { return bootingDone_; }
    int Resets() const { return resets_; }
    int Calibrations() const { return calibrations_; }
    int Dimmer() const { return dimmer_; }
    int BootloaderVersion() const { return bootloaderVersion_; }
    int SdWriteProtect() const { return sdWriteProtect_; }
    int GpsPort() const { return gpsPort_; }
    double GpsKnots() const { return gpsKnots_; }
    DWORD GpsStatus() const { return gpsStatus_; }

    // For "expect device FIELD VALUE". Fields: rearcam remocon lcd brightness audiosource avin
    // avinrect avinvolume fmtpower fmtfreq wavevolume bootingdone resets calibrations dimmer (without
    // regard to case). Numbers are decimal or 0x-hex and may be negative; fmtfreq is compared in
    // MHz within 0.001, avinrect as "l,t,r,b".
    std::optional<std::string> Field(std::string_view name) const;
    DeviceFieldCheck CheckField(std::string_view name, std::string_view expected) const;

private:
    int rearCam_ = 0;
    int remocon_ = 1;
    int lcdPower_ = 1;
    int brightness_ = 10;
    int audioSource_ = 0;
    int avIn_ = 0;
    AvRect avInRect_;
    int avInVolume_ = 0;
    int fmtPower_ = 0;
    double fmtFrequency_ = 0.0;
    DWORD waveVolume_ = 0xFFFFFFFFu;
    int bootingDone_ = 0;
    int resets_ = 0;
    int calibrations_ = 0;
    int dimmer_ = 0;
    int bootloaderVersion_ = 3;
    int sdWriteProtect_ = 0;
    int gpsPort_ = 7;
    double gpsKnots_ = 0.0;
    DWORD gpsStatus_ = 0;
};

}  // namespace unit
