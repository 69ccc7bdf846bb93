// How a host sets up one unit kernel.
#pragma once

#include "kernel/KernelTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace unitkernel {

struct KernelConfig {
    // Private folder for the unit's socket; created with mode 0700 (made unique when empty:
    // a fresh folder under $XDG_RUNTIME_DIR or /tmp) and removed at shutdown.
    std::filesystem::path runtimeDir;
    // Host folder of the unit's device tree, handed to every process as UNIT_ROOT.
    std::filesystem::path unitRoot;
    ClockMode clock = ClockMode::Virtual;
    // The unit's local clock at boot.
    LocalTime startLocalTime{};
    // Local time minus UTC, for GetSystemTime (the unit is set to Korean time).
    int utcOffsetMinutes = 9 * 60;
    // Screen size: windows created with CW_USEDEFAULT fill it.
    int screenWidth = 800;
    int screenHeight = 480;

    // One line per trace event ("<unit ms, 8 columns> <event>"), without newline.
    std::function<void(const std::string&)> traceSink;
    // One line per debug-log line ("<unit ms, 8 columns> <exe> <text>"), without newline.
    std::function<void(const std::string&)> logSink;
    // Also write every debug-log line to stderr.
    bool echoLog = false;
    // Also write every trace line to stderr.
    bool echoTrace = false;
    // Trace lines kept for Kernel::traceSince (oldest dropped first).
    std::size_t traceKeep = 200000;

    // Wall-clock limits (milliseconds of real time).
    int watchdogMs = 3000;      // a thread keeping the turn longer is reported
    // Real clock only: a thread that has kept the turn this long without calling the kernel
    // loses it while others are ready, and goes on computing beside them, as on the device's
    // preemptive scheduler; its next request waits for the turn like any other. 0: never.
    int timeSliceMs = 50;
    // Virtual clock only: a thread that keeps the turn this long without calling the kernel
    // stops the run (Kernel::stalled names it and its last call): unit time cannot move on
    // while it computes, and a run that waits for it would hang silently. 0: never.
    int turnLimitMs = 5000;
    // Real clock only: a thread that takes no message this long while one waits for it is
    // reported as not answering (Kernel::hungThreads and the debug log); 0 turns it off.
    int hungMs = 5000;
    // Real clock only: the longest (microseconds) the kernel, while a program holds the turn,
    // and every program, while it waits for the kernel, keep looking for the awaited frame
    // before they go to sleep. The answer to a request mostly comes within microseconds, and
    // waking a sleeping process (above all on a virtual machine) costs more than handling the
    // message. Each side looks only while its recent waits of that kind ended within this
    // time, and nobody looks while the CPUs the unit may run on are all busy (cpuStatFile).
    // -1 chooses: 100 on a host with 4 or more CPUs, else 0 (spinning would take the CPU from
    // the very program it waits for). The virtual clock never spins.
    int spinWaitUs = -1;
    // Where the host's CPU counters are read from to tell how busy the CPUs are (with spin
    // waits on): /proc/stat; a file that cannot be read leaves the spin waits on.
    std::filesystem::path cpuStatFile = "/proc/stat";
    int startTimeoutMs = 15000; // a started process or thread must connect within this
    int reapTimeoutMs = 3000;   // an ending process not gone by then is killed
    // A connection to the unit's socket must say Hello within this (a program's threads do so at
    // once); one that has not is closed. On either clock, since the wait is wall time and moves
    // no unit time.
    int helloTimeoutMs = 1000;
    // The same for a connection from a process the kernel started (or a child of one): on a host
    // so busy that a program is not scheduled for a moment between its connect and its Hello, the
    // unit's own program is not cut off. Strangers from elsewhere keep the short limit.
    int unitProcessHelloTimeoutMs = 30000;
    // At most this many connections wait for their Hello: a new one beyond closes the oldest.
    std::size_t maxWaitingForHello = 64;

    // ---- the unit's devices (read by the device module, kerneldevices/DeviceModule.h) ----
    // Folder of the host programs that the manifests name; empty: the running executable's folder.
    std::filesystem::path programDir;
    // The registry (REGEDIT4 text); empty: registry.reg next to the device tree (unitRoot/..).
    std::filesystem::path registryFile;
    // The card images mounted at "\SDMMC DISK" and "\USB DISK"; empty: unitRoot/../cards/sd, .../usb.
    std::filesystem::path sdCardImage;
    std::filesystem::path usbDiskImage;
    // Device path of the program the unit starts at power-on and again after ResetSystem
    // ("" for none), and its command line.
    std::string bootProgram;
    std::string bootCommandLine;
};

}  // namespace unitkernel
