#include "support/RecordingFrame.h"

#include "core/CGlobal.h"
#include "support/KernelStandIn.h"

#include <string>

namespace {
void Record(const std::string& event)
{
    KernelStandIn::Get().Record(event);
}
}  // namespace

int RecordingFrame::ExtProcessing(UINT uiAppType, int nOption)
{
    // Takes a copy at the moment of the request, because the handler may change the flag again
    // before the test can look at it.
    keyBusyDuringLaunch = m_bKeyBusy;
    Record("ExtProcessing " + std::to_string(uiAppType) + " " + std::to_string(nOption));
    return 1;
}

int RecordingFrame::CloseApp(UINT uiAppType, WPARAM wParam)
{
    Record("CloseApp " + std::to_string(uiAppType) + " " + std::to_string(wParam));
    return 1;
}

void RecordingFrame::RestartTimer(UINT_PTR id, UINT elapse)
{
    Record("timer " + std::to_string(id) + " " + std::to_string(elapse));
}

void RecordingFrame::StopTimer(UINT_PTR id)
{
    Record("killtimer " + std::to_string(id));
}

LRESULT RecordingFrame::AskWardkeep(UINT item, LPARAM lParam)
{
    // Without a window the answer is 0, the same value a Wardkeep that answers 0 would give.
    if (wardkeep == nullptr)
        return 0;
    return SendMessage(wardkeep, m_global.Messages().Id(HM_GET_Wardkeep_INFO), item, lParam);
}

void RecordingFrame::AskWardkeepNoWait(UINT item, LPARAM lParam)
{
    if (wardkeep != nullptr)
        SendNotifyMessage(wardkeep, m_global.Messages().Id(HM_GET_Wardkeep_INFO), item, lParam);
}

void RecordingFrame::SetWardkeepNoWait(UINT item, LPARAM lParam)
{
    if (wardkeep != nullptr)
        SendNotifyMessage(wardkeep, m_global.Messages().Id(HM_SET_Wardkeep_INFO), item, lParam);
}

void RecordingFrame::SendWardkeepNoWait(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wardkeep != nullptr)
        SendNotifyMessage(wardkeep, message, wParam, lParam);
}

void RecordingFrame::TripDisplay(int allowed)
{
    Record("trip display " + std::to_string(allowed));
}

void RecordingFrame::SetIndicatorState(int index, int state)
{
    Record("indicator " + std::to_string(index) + " " + std::to_string(state));
}

void RecordingFrame::SetButtonSubState(int index, int state)
{
    Record("button " + std::to_string(index) + " " + std::to_string(state));
}

void RecordingFrame::RedrawIndicatorRow()
{
    Record("redraw indicators");
}

void RecordingFrame::InvalidateHome()
{
    Record("invalidate home");
}
