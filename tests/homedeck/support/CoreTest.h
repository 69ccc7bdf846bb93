// Fixture of the core tests: a fresh kernel stand-in with its device files in a temporary
// folder, Homedeck's state and launcher, and the recorded seams attached.
#pragma once

#include "core/CGlobal.h"
#include "core/CGui_Main.h"
#include "core/CHomedeckMessages.h"
#include "support/KernelStandIn.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    // Opens the window of an application type (by its row's title), or of any title.
    HWND Open(UINT uiAppType);
    HWND OpenTitle(const std::string& title, const std::string& className = "");
    void OpenAll(std::initializer_list<UINT> types);

    // Events from now on only.
    void ForgetEvents() { unit.events.clear(); unit.debug.clear(); }
    const std::vector<std::string>& Events() const { return unit.events; }
    // WM_CLOSE posts in order, as "TITLE" (wParam 0) or "TITLE/1".
    std::vector<std::string> Closes() const;
    // Events that start with `prefix`.
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const;
    bool HasEvent(const std::string& event) const;

    // The events of raising a window with and without the foreground, and of hiding it.
    static std::vector<std::string> Raised(const std::string& title);
    static std::string RaisedWithoutForeground(const std::string& title);
    static std::string Hidden(const std::string& title);

    KernelStandIn& unit = KernelStandIn::Get();
    std::filesystem::path root;
    CHomedeckMessages messages;
    CGlobal global{messages};
    CGui_Main launcher{global};
    RecordingShell shell;
};

// Appends the elements of b to a.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);
