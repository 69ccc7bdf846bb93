// Homedeck on a unit kernel, on the virtual clock: the real program with its images (generated
// test images, or the generated skin from $HOMEDECK_SKIN_DIR), and stand-ins for Wardkeep and
// the other programs (peer/HomedeckTestPeer.cpp) that the unit's programs start by their device
// paths. What happened is read from the kernel's trace and the screen.
#pragma once

#include "homescreen/TestSkin.h"

#include <kernel/Kernel.h>
#include <kerneldevices/DeviceModule.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TraceEvent {
    std::uint64_t ms;
    std::string text;
};

class HomedeckUnit : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts Homedeck and runs the unit for `ms` of unit time.
    void Boot(std::uint32_t ms = 2500);
    void Run(std::uint32_t ms);
    // Starts a stand-in as if the unit had started it, with the title (and extra environment).
    void StartPeer(const std::string& exe, const std::string& title, std::map<std::string, std::string> env = {});

    // An empty file at a device path ("SDMMC DISK/Navi/NaviA.exe"): a program on the card.
    void PutFile(const std::string& relativePath);
    // The unit time of the first event with every part, from the mark on; -1 when none.
    std::int64_t TimeOf(std::initializer_list<std::string> parts) const;
    // The unit time at which the main frame started its timers (its WM_SYSTEM_READY notice).
    std::int64_t FrameTimersStart() const { return TimeOf({"notify Homedeck.exe", "4038 0 0"}); }

    // ---- what Wardkeep's stand-in answers (set before Boot, or changed while it runs) ----
    std::map<unsigned, long> wardkeep;
    void SetWardkeepAnswer(unsigned item, long value);

    // ---- injections ----
    std::uint32_t Registered(const std::string& name) const;
    void PostToFrame(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    void Broadcast(unsigned item, std::int64_t value);  // Wardkeep_BROADCAST to Homedeck
    void Tap(int x, int y);
    void Touch(unitkernel::TouchKind kind, int x, int y);

    // ---- observations ----
    unitkernel::WindowHandle Window(const std::string& title) const;  // top-level or child
    bool Exists(const std::string& title) const { return Window(title) != 0; }
    bool Enabled(const std::string& title) const;
    // Trace events from the mark on that contain every one of the parts.
    std::vector<TraceEvent> Events(std::initializer_list<std::string> parts) const;
    bool Has(std::initializer_list<std::string> parts) const { return !Events(parts).empty(); }
    void Mark() { m_mark = m_trace.size(); }
    // Homedeck's debug log lines from the mark on.
    std::vector<std::string> Log() const;
    bool Logged(const std::string& text) const;

    // The screen shows frame `frame` of the key's image (strips of `frames`) at (x, y): every
    // probe point of the image equals the screen.
    ::testing::AssertionResult Shows(int key, int x, int y, int frame = 0, int frames = 1) const;
    // How many pixels of the screen area differ from the key's image placed at (x0, y0).
    int PixelsUnlike(int key, int x0, int y0, int left, int top, int right, int bottom) const;
    // Homedeck's debug log lines that contain the text.
    int LogCount(const std::string& text) const;
    // Writes the screen into the shots folder ($HOMEDECK_SHOTS, else a temporary folder).
    std::filesystem::path Screenshot(const std::string& name) const;

    std::unique_ptr<unitkernel::Kernel> kernel;
    std::shared_ptr<unitkernel::DeviceModule> devices;  // registry, hardware (rear camera ...)
    std::filesystem::path unit;  // the unit's folder: the device tree and its registry
    std::filesystem::path root;  // the device tree
    unitkernel::LocalTime startTime{2026, 3, 0, 2, 13, 7, 0, 0};
    std::vector<std::string> log;

private:
    std::optional<unitkernel::ResolvedProgram> Resolve(const std::string& unitPath, std::uint32_t& error);
    void LayOutRoot();

    std::vector<std::string> m_trace;
    std::size_t m_mark = 0;
    std::unique_ptr<TestSkin> m_skin;
};
