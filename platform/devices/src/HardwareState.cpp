/*
 * Holds the simulated state of the unit's hardware: display, sound, AV input, FM transmitter, GPS
 * and counters. Each device call stores or reads a member and returns an "io" line describing
 * itself; the caller decides what to do with that line. GPS is answered separately through
 * GpsIoControl, from values set by SetGpsState or SetVehicleSpeedKmh. Field turns the state into
 * text by name, and CheckField compares that state with an expected text.
 */
#include "devices/HardwareState.h"

#include "devices/NameCase.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace unit {
namespace {

constexpr double kKmhPerKnot = 1.852;
constexpr double kFrequencyTolerance = 0.001;

// Builds the line that the device calls return, for example "io nav.exe SetAVINSize 0 0 800 480".
// Calls that read something pass "-> value" as the arguments.
std::string Io(std::string_view exe, const char* function, const std::string& arguments = {})
{
    std::string line = "io ";
    line.append(exe).append(" ").append(function);
    if (!arguments.empty())
        line.append(" ").append(arguments);
    return line;
}

std::string Double(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Hex32(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string Rect(const AvRect& rect, const char* separator)
{
    return std::to_string(rect.left) + separator + std::to_string(rect.top) + separator + std::to_string(rect.right) +
           separator + std::to_string(rect.bottom);
}

// A scenario number: decimal (with a fraction if need be) or 0x-hex, optionally negative.
std::optional<double> ParseNumber(std::string_view text)
{
    // The sign is taken off before the base is chosen, so "-0x10" goes through the hex branch as
    // 16 and comes back as -16.
    text = TrimBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    double value = 0;
    // A bare "0x" has only two characters and falls to the decimal branch, which stops at the 'x'
    // and refuses it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long long number = 0;
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), number, 16);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        value = static_cast<double>(number);
    } else {
        // The whole text must be used up: "12abc" parses as 12 but leaves `end` short of the end,
        // so it is refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
    }
    return negative ? -value : value;
}

// Reads exactly four comma-separated numbers, so "0, 0, 800, 480" is accepted, blanks included.
// One bad part refuses the whole text.
std::optional<std::vector<double>> ParseRect(std::string_view text)
{
    std::vector<double> numbers;
    std::size_t start = 0;
    // `<=` lets an empty last part through to ParseNumber: in "1,2,3," start reaches 6, the size
    // of the text, and the empty part is refused. After a normal last part, start is size + 1 and
    // the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<double> number = ParseNumber(text.substr(start, comma - start));
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        start = comma + 1;
    }
    if (numbers.size() != 4)
        return std::nullopt;
    return numbers;
}

}  // namespace

HardwareState::HardwareState() { PowerOn(); }

// Sets the start values of what programs control. The rear camera, write protection, bootloader
// version, dimmer, GPS state and the two counters are not touched, so they keep their values when
// this is called again.
void HardwareState::PowerOn()
{
    remocon_ = 1;
    lcdPower_ = 1;
    brightness_ = 10;
    audioSource_ = 0;
    avIn_ = 0;
    avInRect_ = AvRect{};
    avInVolume_ = 0;
    fmtPower_ = 0;
    fmtFrequency_ = 0.0;
    waveVolume_ = 0xFFFFFFFFu;
    bootingDone_ = 0;
}

std::string HardwareState::GetRearCamStatus(std::string_view exe, int* result) const
{
    if (result)
        *result = rearCam_;
    return Io(exe, "GetRearCamStatus", "-> " + std::to_string(rearCam_));
}

std::string HardwareState::GetBootloaderVersion(std::string_view exe, char* buffer20) const
{
    const std::string text = std::to_string(bootloaderVersion_);
    // The caller's buffer must have room for 20 bytes; a longer text is cut to 19 characters and a
    // terminator.
    if (buffer20)
        std::snprintf(buffer20, 20, "%s", text.c_str());
    return Io(exe, "GetBootloaderVersion", "-> " + text);
}

std::string HardwareState::GetSDWriteProectStatus(std::string_view exe, int* result) const
{
    if (result)
        *result = sdWriteProtect_;
    return Io(exe, "GetSDWriteProectStatus", "-> " + std::to_string(sdWriteProtect_));
}

std::string HardwareState::SetBootingDone(std::string_view exe)
{
    bootingDone_ = 1;
    return Io(exe, "SetBootingDone");
}

// Only counts the request; the other members stay as they are until PowerOn is called.
std::string HardwareState::ResetSystem(std::string_view exe)
{
    ++resets_;
    return Io(exe, "ResetSystem");
}

std::string HardwareState::CalibrateTouch(std::string_view exe)
{
    ++calibrations_;
    return Io(exe, "CalibrateTouch");
}

std::string HardwareState::SetRemocon(std::string_view exe, int enable)
{
    remocon_ = enable;
    return Io(exe, "SetRemocon", std::to_string(enable));
}

std::string HardwareState::SetLCDPower(std::string_view exe, int on)
{
    lcdPower_ = on;
    return Io(exe, "SetLCDPower", std::to_string(on));
}

std::string HardwareState::SetBrightness(std::string_view exe, int level)
{
    brightness_ = level;
    return Io(exe, "SetBrightness", std::to_string(level));
}

std::string HardwareState::SetAudioSource(std::string_view exe, int routing)
{
    audioSource_ = routing;
    return Io(exe, "SetAudioSource", std::to_string(routing));
}

std::string HardwareState::SetAVIN(std::string_view exe, int on)
{
    avIn_ = on;
    return Io(exe, "SetAVIN", std::to_string(on));
}

std::string HardwareState::SetAVINSize(std::string_view exe, int left, int top, int right, int bottom)
{
    avInRect_ = AvRect{left, top, right, bottom};
    return Io(exe, "SetAVINSize", Rect(avInRect_, " "));
}

std::string HardwareState::SetAVINVolume(std::string_view exe, int volume)
{
    avInVolume_ = volume;
    return Io(exe, "SetAVINVolume", std::to_string(volume));
}

std::string HardwareState::SetFMTPower(std::string_view exe, int on)
{
    fmtPower_ = on;
    return Io(exe, "SetFMTPower", std::to_string(on));
}

std::string HardwareState::SetFMTFrequency(std::string_view exe, double mhz)
{
    fmtFrequency_ = mhz;
    return Io(exe, "SetFMTFrequency", Double(mhz));
}

std::string HardwareState::waveOutSetVolume(std::string_view exe, DWORD volume)
{
    waveVolume_ = volume;
    return Io(exe, "waveOutSetVolume", Hex32(volume));
}

std::string HardwareState::waveOutGetVolume(std::string_view exe, DWORD* volume) const
{
    if (volume)
        *volume = waveVolume_;
    return Io(exe, "waveOutGetVolume", "-> " + Hex32(waveVolume_));
}

std::string HardwareState::GpsDeviceName() const { return "COM" + std::to_string(gpsPort_) + ":"; }

bool HardwareState::IsGpsDevice(std::string_view deviceName) const
{
    return EqualsNoCase(deviceName, GpsDeviceName());
}

// Answers a GPS control code by copying one member into `out` and returns a Win32 error code.
DWORD HardwareState::GpsIoControl(DWORD code, void* out, DWORD outSize, DWORD* bytesReturned) const
{
    // Cleared first, so that each failing path reports 0 bytes.
    if (bytesReturned)
        *bytesReturned = 0;
    const void* answer = nullptr;
    DWORD size = 0;
    if (code == kIoctlGpsGroundSpeed) {
        answer = &gpsKnots_;
        size = sizeof gpsKnots_;
    } else if (code == kIoctlGpsReceiverStatus) {
        answer = &gpsStatus_;
        size = sizeof gpsStatus_;
    } else {
        return ERROR_NOT_SUPPORTED;
    }
    // The size must match exactly; a larger buffer is refused as well as a smaller one.
    if (!out || outSize != size)
        return ERROR_INVALID_PARAMETER;
    std::memcpy(out, answer, size);
    if (bytesReturned)
        *bytesReturned = size;
    return ERROR_SUCCESS;
}

void HardwareState::SetGpsState(double knots, DWORD status)
{
    gpsKnots_ = knots;
    gpsStatus_ = status;
}

// Stores a speed given in km/h as knots, since that is the unit GpsIoControl hands out. A speed
// that is not finite becomes 0.
void HardwareState::SetVehicleSpeedKmh(double kmh, bool fix)
{
    double knots = std::isfinite(kmh) ? kmh / kKmhPerKnot : 0.0;
    // Division can round down, so that multiplying back gives slightly less than kmh, and a reader
    // that truncates 99.999... would show 99 for 100. Stepping up to the next double until the
    // product reaches kmh prevents that.
    while (std::isfinite(kmh) && knots * kKmhPerKnot < kmh)
        knots = std::nextafter(knots, HUGE_VAL);
    SetGpsState(knots, fix ? kGpsStatusFix : 0u);
}

// Gives a field's current value as text, or nullopt for an unknown name; names are compared
// without regard to ASCII case. A new integer field needs a row in the table, and CheckField then
// compares it as a number without further changes.
std::optional<std::string> HardwareState::Field(std::string_view name) const
{
    const std::string field = FoldCase(name);
    if (field == "avinrect")
        return Rect(avInRect_, ",");
    if (field == "fmtfreq")
        return Double(fmtFrequency_);
    if (field == "wavevolume")
        return Hex32(waveVolume_);
    const std::pair<const char*, int> numbers[] = {
        {"rearcam", rearCam_},         {"remocon", remocon_},       {"lcd", lcdPower_},
        {"brightness", brightness_},   {"audiosource", audioSource_}, {"avin", avIn_},
        {"avinvolume", avInVolume_},   {"fmtpower", fmtPower_},     {"bootingdone", bootingDone_},
        {"resets", resets_},           {"calibrations", calibrations_}, {"dimmer", dimmer_},
    };
    for (const auto& [fieldName, value] : numbers) {
        if (field == fieldName)
            return std::to_string(value);
    }
    return std::nullopt;
}

// Reports three things in turn: whether the field is known, whether `expected` can be parsed, and
// whether it matches. An early return leaves the later members at their defaults.
DeviceFieldCheck HardwareState::CheckField(std::string_view name, std::string_view expected) const
{
    DeviceFieldCheck check;
    const std::optional<std::string> actual = Field(name);
    if (!actual)
        return check;
    check.known = true;
    check.actual = *actual;
    const std::string field = FoldCase(name);
    if (field == "avinrect") {
        const std::optional<std::vector<double>> rect = ParseRect(expected);
        check.valid = rect.has_value();
        // `rect` is tested first, so the elements are read only when ParseRect gave its four
        // numbers.
        check.matches = rect && (*rect)[0] == avInRect_.left && (*rect)[1] == avInRect_.top &&
                        (*rect)[2] == avInRect_.right && (*rect)[3] == avInRect_.bottom;
        return check;
    }
    const std::optional<double> number = ParseNumber(expected);
    check.valid = number.has_value();
    if (!number)
        return check;
    if (field == "fmtfreq")
        check.matches = std::fabs(fmtFrequency_ - *number) <= kFrequencyTolerance + 1e-9;
    else if (field == "wavevolume")
        check.matches = static_cast<double>(waveVolume_) == *number;
    else
        check.matches = ParseNumber(*actual) == number;
    return check;
}

}  // namespace unit
