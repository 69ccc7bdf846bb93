// A unit laid out in a fresh folder (ROOT/device, ROOT/cards/sd and usb, ROOT/registry.reg) and
// a kernel on the virtual clock with the device module, whose programs are the device test
// client started from manifests. Everything the unit traced and logged is kept.
#pragma once

#include <kerneldevices/DeviceModule.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Rows = std::vector<std::string>;

class DeviceUnitFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A manifest at the device path that runs the test client.
    void addProgram(const std::string& devicePath);
    // Boots a kernel on the root (again, after shutDown: a power cycle). bootProgram may be "".
    void powerUp(const std::string& bootProgram = "", const std::string& bootCommandLine = "");
    void shutDown();
    // Starts a program by device path and runs the unit until it is idle.
    unitkernel::ProcessId start(const std::string& devicePath, const std::string& commandLine);

    // Texts a program logged, in order ("<exe> <text>" lines of the debug log).
    Rows logOf(const std::string& exe) const;
    // Trace events without their time stamps, optionally only those starting with `prefix`.
    Rows events(const std::string& prefix = "") const;
    bool traced(const std::string& event) const;
    bool logged(const std::string& text) const;
    std::string registryText() const;

    std::filesystem::path root;
    std::filesystem::path deviceTree;
    std::unique_ptr<unitkernel::Kernel> kernel;
    std::shared_ptr<unitkernel::DeviceModule> devices;
    Rows log;
    Rows trace;
};
