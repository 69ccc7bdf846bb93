/*
 * Turns an antenna level broadcast into a DMB on or off command for the navigation program and a
 * new state for the antenna indicator. Decide works both out from plain values, without side
 * effects. OnAntennaLevel gathers those values, carries out the result and records what was sent
 * and shown, so a repeated level causes no repeated work.
 */
#include "coordination/CAntennaLevel.h"

#include "common/AppTypes.h"
#include "coordination/CMainFrame.h"
#include "core/CGlobal.h"
#include "homescreen/CBrowserWnd.h"
#include "homescreen/HomeScreenIds.h"

int CAntennaLevel::nAntennaLevel = 0;

namespace {

constexpr int kNoReception = 99;
constexpr int kHighestLevel = 4;
constexpr int kNaviRunning = 2;
constexpr int kNaviClosed = 5;
constexpr ULONG_PTR kNaviDmbOn = 1127;
constexpr ULONG_PTR kNaviDmbOff = 1128;

}  // namespace

int CAntennaLevel::ShownLevel(int level)
{
    if (level == kNoReception)
        return 0;
    if (level >= 0 && level <= kHighestLevel)
        return level;
    return kHighestLevel;
}

AntennaDecision CAntennaLevel::Decide(int level, int naviState, bool dmbOnSent, bool naviWindow, int lastLevel)
{
    AntennaDecision decision;
    if (naviState >= kNaviClosed)
        return decision;  // the navigation has gone: nothing at all, not even the indicator
    const bool receiving = level != 0 && level != kNoReception;
    // Without a window the command is held back and bDmbOnSent stays clear, so a later broadcast,
    // even of the same level, tries again.
    if (receiving)
        decision.sendDmbOn = naviState >= kNaviRunning && !dmbOnSent && naviWindow;
    else
        decision.sendDmbOff = naviState >= kNaviRunning && dmbOnSent;
    decision.shown = ShownLevel(level);
    // Raw levels are compared, not shown ones: going from 0 to 99 redraws although both show 0.
    decision.updateIndicator = level != lastLevel;
    return decision;
}

void CAntennaLevel::OnAntennaLevel(WPARAM wParam)
{
    CGlobal& global = m_frame.Parts().global;
    const int level = static_cast<int>(wParam);
    const AntennaDecision decision = Decide(level, global.nNaviState, global.bDmbOnSent == 1,
                                            global.FindAppWindow(APP_NAVI) != nullptr, nAntennaLevel);
    if (decision.sendDmbOn) {
        global.SendToNavigation(kNaviDmbOn, 0, nullptr);
        NKDbgPrintf("[  HOMEDECK  ]WM_USER_DMB_ON\n");
        global.bDmbOnSent = 1;
    }
    if (decision.sendDmbOff) {
        global.SendToNavigation(kNaviDmbOff, 0, nullptr);
        NKDbgPrintf("[  HOMEDECK  ]WM_USER_DMB_OFF\n");
        global.bDmbOnSent = 0;
    }
    if (!decision.updateIndicator)
        return;
    nAntennaLevel = level;
    m_frame.Parts().home.SetIndicatorState(HS_IND_DMB_ANTENNA, decision.shown);
    m_frame.RedrawIndicatorRow();
}
