// The head unit's device I/O library (IOControl.dll), the audio device's wave-out volume and
// PlaySound. The hardware state is the kernel's, so every program sees one unit; the kernel
// traces each call. As with the real library, a failing call is not reported to the caller:
// queries then answer 0.
#include "runtime/KernelLink.h"

#include <ce/iocontrol.h>
#include <ce/mmsystem.h>
#include <ce/winbase.h>

#include <cstring>

namespace p = protocol;
using Fn = protocol::DeviceFunction;

namespace {

// Builds a request from a function number and up to four integers; those left out go as 0.
// Functions that carry a double or a DWORD start from this and then fill in real or word
// themselves.
p::DeviceCallRequest callOf(Fn function, int a = 0, int b = 0, int c = 0, int d = 0)
{
    p::DeviceCallRequest request;
    request.function = static_cast<std::uint32_t>(function);
    request.a = a;
    request.b = b;
    request.c = c;
    request.d = d;
    return request;
}

bool run(const p::DeviceCallRequest& request, p::DeviceCallReply& reply)
{
    return ceruntime::call(request, reply) && reply.error == ERROR_SUCCESS;
}

int query(Fn function)
{
    p::DeviceCallReply reply;
    // A caller cannot tell a failure from a genuine reading of 0.
    return run(callOf(function), reply) ? reply.result : 0;
}

void command(Fn function, int a = 0, int b = 0, int c = 0, int d = 0)
{
    p::DeviceCallReply reply;
    run(callOf(function, a, b, c, d), reply);
}

}  // namespace

int GetRearCamStatus() { return query(Fn::GetRearCamStatus); }

void GetBootloaderVersion(char* buffer20)
{
    p::DeviceCallReply reply;
    if (buffer20 == nullptr)
        return;
    // The caller's buffer must hold 20 bytes. Clearing it first gives an empty string if the call
    // fails, and copying at most 19 bytes keeps the last one as terminator: a 25-character text is
    // cut to 19 plus the zero, a 5-character one is followed by 15 zeros.
    std::memset(buffer20, 0, 20);
    if (run(callOf(Fn::GetBootloaderVersion), reply))
        std::memcpy(buffer20, reply.text.data(), std::min<std::size_t>(reply.text.size(), 19));
}

int GetSDWriteProectStatus() { return query(Fn::GetSDWriteProectStatus); }

void SetBootingDone() { command(Fn::SetBootingDone); }

void ResetSystem() { command(Fn::ResetSystem); }

void CalibrateTouch() { command(Fn::CalibrateTouch); }

void SetRemocon(int enable) { command(Fn::SetRemocon, enable); }

void SetLCDPower(int on) { command(Fn::SetLCDPower, on); }

void SetBrightness(int level) { command(Fn::SetBrightness, level); }

void SetAudioSource(int routing) { command(Fn::SetAudioSource, routing); }

void SetAVIN(int on) { command(Fn::SetAVIN, on); }

void SetAVINSize(int left, int top, int right, int bottom) { command(Fn::SetAVINSize, left, top, right, bottom); }

void SetAVINVolume(int volume) { command(Fn::SetAVINVolume, volume); }

void SetFMTPower(int on) { command(Fn::SetFMTPower, on); }

void SetFMTFrequency(double mhz)
{
    p::DeviceCallRequest request = callOf(Fn::SetFMTFrequency);
    // Copies the double's bytes as they are, with no rounding or conversion, so real must be at
    // least as wide as a double.
    std::memcpy(&request.real, &mhz, sizeof mhz);
    p::DeviceCallReply reply;
    run(request, reply);
}

// The unit has one audio device: a null handle (or device 0) is it.
MMRESULT waveOutSetVolume(HWAVEOUT, DWORD volume)
{
    p::DeviceCallRequest request = callOf(Fn::WaveOutSetVolume);
    // The volume travels in word as an unsigned 32-bit value, not in the int arguments a to d.
    request.word = volume;
    p::DeviceCallReply reply;
    return run(request, reply) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT, LPDWORD volume)
{
    if (volume == nullptr)
        return MMSYSERR_INVALPARAM;
    p::DeviceCallReply reply;
    // On failure *volume keeps what the caller had in it, so the result code must be checked
    // before it is used.
    if (!run(callOf(Fn::WaveOutGetVolume), reply))
        return MMSYSERR_ERROR;
    *volume = reply.word;
    return MMSYSERR_NOERROR;
}

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags)
{
    p::SoundPlayRequest request;
    // A null name is sent as an empty one, so the kernel sees no difference between them; the
    // flags go over unchanged.
    request.sound = sound ? sound : "";
    request.flags = flags;
    if (request.sound.size() > p::kMaxPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    p::SoundPlayReply reply;
    if (!ceruntime::call(request, reply))
        return FALSE;
    if (!reply.ok)
        SetLastError(reply.error);
    return reply.ok ? TRUE : FALSE;
}
