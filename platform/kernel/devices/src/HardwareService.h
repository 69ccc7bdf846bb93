// The unit's hardware in the kernel: the device I/O library, the wave-out volume, PlaySound and
// the GPS port driver's stream device, all answered from one HardwareState so that every
// program sees one unit. Every call except the GPS polls is traced ("io <exe> <Function> ...").
#pragma once

#include "kernel/Kernel.h"

#include <devices/HardwareState.h>

#include <filesystem>
#include <functional>

namespace unitkernel {

class HardwareService {
public:
    static constexpr const char* kStreamKind = "stream device";

    // `onReset` runs after a program's ResetSystem has been answered.
    HardwareService(Kernel& kernel, std::filesystem::path deviceTree, std::function<void()> onReset);

    void registerHandlers();
    unit::HardwareState& state() { return m_state; }
    const unit::HardwareState& state() const { return m_state; }

private:
    void deviceCall(RequestContext& ctx, const protocol::DeviceCallRequest& r);
    void playSound(RequestContext& ctx, const protocol::SoundPlayRequest& r);
    void streamOpen(RequestContext& ctx, const protocol::StreamOpenRequest& r);
    void streamControl(RequestContext& ctx, const protocol::StreamControlRequest& r);

    Kernel& m_kernel;
    std::filesystem::path m_deviceTree;
    std::function<void()> m_onReset;
    unit::HardwareState m_state;
};

}  // namespace unitkernel
