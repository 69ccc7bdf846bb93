/*
 * Answers the programs' device, sound and stream requests from one HardwareState, so a setting
 * made by one program is what the next one reads. Each handler fills a reply, sends it exactly
 * once and reports failure through the reply's error field. Device calls and accepted sounds are
 * traced before the reply goes out. A stream must be opened first, since its control calls are
 * accepted only on a handle that streamOpen() created for the same process.
 */
#include "HardwareService.h"

#include "TracePath.h"

#include <devices/DevicePath.h>

#include <protocol/Messages.h>

#include <cstring>
#include <ce/mmsystem.h>

namespace p = protocol;
using Fn = protocol::DeviceFunction;

namespace unitkernel {
namespace {

double realOf(std::uint64_t bits)
{
    // The number travels as its raw 64 bits and is copied back bit for bit, not converted:
    // 0x4059000000000000 gives 100.0. memcpy does this without breaking the aliasing rules.
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

HardwareService::HardwareService(Kernel& kernel, std::filesystem::path deviceTree, std::function<void()> onReset)
    : m_kernel(kernel), m_deviceTree(std::move(deviceTree)), m_onReset(std::move(onReset))
{
}

void HardwareService::registerHandlers()
{
    m_kernel.handle<p::DeviceCallRequest>(
        [this](RequestContext& ctx, const p::DeviceCallRequest& r) { deviceCall(ctx, r); });
    m_kernel.handle<p::SoundPlayRequest>(
        [this](RequestContext& ctx, const p::SoundPlayRequest& r) { playSound(ctx, r); });
    m_kernel.handle<p::StreamOpenRequest>(
        [this](RequestContext& ctx, const p::StreamOpenRequest& r) { streamOpen(ctx, r); });
    m_kernel.handle<p::StreamControlRequest>(
        [this](RequestContext& ctx, const p::StreamControlRequest& r) { streamControl(ctx, r); });
}

// Each case calls the matching HardwareState function, which changes or reads the state and
// returns the trace line. Results go into whichever reply field the function uses: result, text or
// word; the others keep their defaults.
void HardwareService::deviceCall(RequestContext& ctx, const p::DeviceCallRequest& r)
{
    const std::string& exe = ctx.exe();
    unit::HardwareState& hw = m_state;
    p::DeviceCallReply reply;
    std::string line;
    switch (static_cast<Fn>(r.function)) {
    case Fn::GetRearCamStatus: line = hw.GetRearCamStatus(exe, &reply.result); break;
    case Fn::GetBootloaderVersion: {
        char version[20] = {};
        line = hw.GetBootloaderVersion(exe, version);
        // strnlen stops at the end of the buffer, so a version that fills all 20 bytes without a
        // terminator is still read within bounds.
        reply.text.assign(version, strnlen(version, sizeof version));
        break;
    }
    case Fn::GetSDWriteProectStatus: line = hw.GetSDWriteProectStatus(exe, &reply.result); break;
    case Fn::SetBootingDone: line = hw.SetBootingDone(exe); break;
    case Fn::ResetSystem: line = hw.ResetSystem(exe); break;
    case Fn::CalibrateTouch: line = hw.CalibrateTouch(exe); break;
    case Fn::SetRemocon: line = hw.SetRemocon(exe, r.a); break;
    case Fn::SetLCDPower: line = hw.SetLCDPower(exe, r.a); break;
    case Fn::SetBrightness: line = hw.SetBrightness(exe, r.a); break;
    case Fn::SetAudioSource: line = hw.SetAudioSource(exe, r.a); break;
    case Fn::SetAVIN: line = hw.SetAVIN(exe, r.a); break;
    case Fn::SetAVINSize: line = hw.SetAVINSize(exe, r.a, r.b, r.c, r.d); break;
    case Fn::SetAVINVolume: line = hw.SetAVINVolume(exe, r.a); break;
    case Fn::SetFMTPower: line = hw.SetFMTPower(exe, r.a); break;
    case Fn::SetFMTFrequency: line = hw.SetFMTFrequency(exe, realOf(r.real)); break;
    case Fn::WaveOutSetVolume: line = hw.waveOutSetVolume(exe, r.word); break;
    case Fn::WaveOutGetVolume: {
        DWORD volume = 0;
        line = hw.waveOutGetVolume(exe, &volume);
        reply.word = volume;
        break;
    }
    case Fn::Count: break;  // the decoder lets no such value through
    }
    // An empty line means there is nothing to trace for this call.
    if (!line.empty())
        m_kernel.trace(line);
    // The reply must go out before the reset is requested, because the reset ends the calling
    // process along with all others.
    ctx.reply(reply);
    // The caller has its answer; the unit restarts at the next scheduling point.
    if (static_cast<Fn>(r.function) == Fn::ResetSystem && m_onReset)
        m_onReset();
}

void HardwareService::playSound(RequestContext& ctx, const p::SoundPlayRequest& r)
{
    p::SoundPlayReply reply;
    // Only a non-empty name flagged as a file is looked up in the device tree. Other requests,
    // such as an alias or an empty name, skip the check and succeed.
    if ((r.flags & SND_FILENAME) != 0 && !r.sound.empty()) {
        const unit::PathResolution file = unit::DevicePath(m_deviceTree).Resolve(r.sound);
        if (!file.ok() || !file.path.exists) {
            // A path refused as an escape gives access denied and is logged with its reason; a
            // missing file or another refusal just gives file not found.
            reply.error = file.refusal == unit::PathRefusal::Escape ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
            if (file.refusal == unit::PathRefusal::Escape)
                m_kernel.log("kernel", "PlaySound " + tracePath(r.sound) + " by " + ctx.exe() + " refused: " +
                                           file.reason);
            ctx.reply(reply);
            return;
        }
    }
    // Accepting a sound means tracing it and answering ok; this handler produces no audio itself.
    m_kernel.trace("io " + ctx.exe() + " PlaySound " + tracePath(r.sound));
    reply.ok = true;
    ctx.reply(reply);
}

void HardwareService::streamOpen(RequestContext& ctx, const p::StreamOpenRequest& r)
{
    p::StreamOpenReply reply;
    ObjectId object = 0;
    // Only names the hardware state knows as GPS devices can be opened. A zero handle from the
    // kernel means none could be made and is reported as too many open files.
    if (!m_state.IsGpsDevice(r.name))
        reply.error = ERROR_FILE_NOT_FOUND;
    else if ((reply.handle = m_kernel.createWaitable(ctx.processId(), kStreamKind, object)) == 0)
        reply.error = ERROR_TOO_MANY_OPEN_FILES;
    ctx.reply(reply);
}

void HardwareService::streamControl(RequestContext& ctx, const p::StreamControlRequest& r)
{
    p::StreamControlReply reply;
    // The kind is checked as well as the handle, so another waitable object, such as a change
    // notification, is not taken for a stream.
    if (!m_kernel.waitableOfHandle(ctx.processId(), r.handle, kStreamKind)) {
        reply.error = ERROR_INVALID_HANDLE;
    } else if (r.outSize > protocol::kMaxIoControlData) {
        // The size comes from the program, so it is limited before a buffer of that size is
        // allocated.
        reply.error = ERROR_INVALID_PARAMETER;
    } else {
        std::vector<std::uint8_t> out(r.outSize);
        DWORD returned = 0;
        // When the caller gave no output buffer the driver gets a null pointer but still the
        // stated size.
        reply.error = m_state.GpsIoControl(r.code, r.hasOutput ? out.data() : nullptr, r.outSize, &returned);
        if (reply.error == ERROR_SUCCESS) {
            // Cut to what the driver wrote: with outSize 64 and returned 10, the reply carries 10
            // bytes.
            out.resize(returned);
            reply.output = std::move(out);
            reply.returned = returned;
            reply.ok = true;
        }
    }
    ctx.reply(reply);
}

}  // namespace unitkernel
