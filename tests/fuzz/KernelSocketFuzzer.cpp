// Garbage frames to a real unit kernel over its socket. The fuzzer hosts one kernel on the
// virtual clock for the whole run, with a well-behaved program (the kernel tests' receiver "R").
// For every input a unit program (FrameSender) connects properly and then sends the input's
// bytes as its request stream. Afterwards the sender must be gone (cut off, or ended after the
// kernel served what was valid; one left waiting inside a valid request is killed), the kernel
// must hold nothing of it (no process, no window), and the unit must still serve a good program:
// the receiver answers a waiting send. A receiver that the garbage legitimately closed (a valid
// WM_CLOSE or its crash message 1099) is started again, which must work too.
#include "FuzzCheck.h"

#include <kernel/Kernel.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr std::uint32_t kAnswerMessage = 1031;  // the receiver answers 31
constexpr std::int64_t kAnswer = 31;

struct Unit {
    std::filesystem::path folder;
    std::filesystem::path input;
    std::unique_ptr<unitkernel::Kernel> kernel;
    std::size_t windows = 0;  // top-level windows with only the receiver running
};

Unit& TheUnit()
{
    static Unit unit;
    return unit;
}

bool ReceiverAnswers(unitkernel::Kernel& kernel)
{
    const unitkernel::WindowHandle receiver = kernel.findWindow("R");
    return receiver != 0 && kernel.send("unit", receiver, kAnswerMessage, 0, 0, 5000) == kAnswer;
}

void StartReceiver(unitkernel::Kernel& kernel)
{
    FUZZ_CHECK(kernel.startHostProcess(TEST_CLIENT, "R.exe", "receiver R quiet") != 0);
    kernel.runUntilIdle();
    FUZZ_CHECK(ReceiverAnswers(kernel));
}

bool ProcessLives(const unitkernel::Kernel& kernel, unitkernel::ProcessId id)
{
    const auto info = kernel.process(id);
    return info.has_value() && info->alive;
}

std::size_t LivingProcesses(const unitkernel::Kernel& kernel)
{
    std::size_t count = 0;
    for (const auto& info : kernel.processes()) {
        count += info.alive ? 1 : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Unit& unit = TheUnit();
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-kernel-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    FUZZ_CHECK(made != nullptr);
    unit.folder = made;
    unit.input = unit.folder / "frames.bin";
    std::filesystem::create_directories(unit.folder / "root");

    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Virtual;
    config.unitRoot = unit.folder / "root";
    config.logSink = [](const std::string&) {};
    config.traceSink = [](const std::string&) {};
    config.traceKeep = 1000;
    unit.kernel = std::make_unique<unitkernel::Kernel>(config);
    // A valid CreateProcess from the garbage must not start whatever host program it names.
    unit.kernel->setProgramResolver([](const std::string&, std::uint32_t& error) {
        error = 2;  // ERROR_FILE_NOT_FOUND
        return std::optional<unitkernel::ResolvedProgram>();
    });
    StartReceiver(*unit.kernel);
    unit.windows = unit.kernel->zOrder().size();
    std::atexit([] {
        Unit& u = TheUnit();
        if (u.kernel) {
            u.kernel->shutdown();
            u.kernel.reset();
        }
        std::error_code ignored;
        std::filesystem::remove_all(u.folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Unit& unit = TheUnit();
    unitkernel::Kernel& kernel = *unit.kernel;
    {
        std::ofstream out(unit.input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const unitkernel::ProcessId sender = kernel.startHostProcess(FRAME_SENDER, "Garbage.exe", unit.input.string());
    FUZZ_CHECK(sender != 0);
    kernel.runUntilIdle();
    if (ProcessLives(kernel, sender)) {
        // Blocked inside a valid request (a wait, a sleep, a send to itself...).
        FUZZ_CHECK(kernel.killProcess(sender));
        kernel.runUntilIdle();
    }
    FUZZ_CHECK(!ProcessLives(kernel, sender));

    if (!ReceiverAnswers(kernel)) {
        for (const auto& info : kernel.processes()) {
            if (info.alive) {
                kernel.killProcess(info.processId);
            }
        }
        kernel.runUntilIdle();
        StartReceiver(kernel);
    }
    // Nothing of the sender is left: only the receiver runs, and only its window is there.
    FUZZ_CHECK(LivingProcesses(kernel) == 1);
    FUZZ_CHECK(kernel.zOrder().size() == unit.windows);
    return 0;
}
