// The texts a stand-in writes about the messages it receives and sends: one debug-log line per
// message (scenarios check these with `expect log`) and the short label its placeholder shows.
#pragma once

#include <ce/wintypes.h>

#include <string>
#include <string_view>

namespace standin {

class ReceiptText {
public:
    // Bytes of a WM_COPYDATA payload shown; longer payloads end in "...".
    static constexpr size_t kShownBytes = 32;

    // "NAVI_MAIN received ZENTRAMAP_MSG_BROADCAST wParam=1000 lParam=0"
    static std::string LogLine(std::string_view title, std::string_view name, WPARAM wParam, LPARAM lParam);
    // "NAVI_MAIN received WM_COPYDATA dwData=1069 cbData=4 data=03 00 00 00"
    static std::string CopyDataLogLine(std::string_view title, ULONG_PTR dwData, DWORD cbData, const void* data);
    // "NAVI_MAIN sends ZENTRAMAP_MSG_BROADCAST wParam=1000 lParam=0 to all top-level windows"
    static std::string SentLine(std::string_view title, std::string_view name, WPARAM wParam, LPARAM lParam,
                                std::string_view target);
    // "ZENTRAMAP_MSG_BROADCAST (1000, 0)"
    static std::string Label(std::string_view name, WPARAM wParam, LPARAM lParam);
    // "WM_COPYDATA 1069 [03 00 00 00]"
    static std::string CopyDataLabel(ULONG_PTR dwData, DWORD cbData, const void* data);
    // Payload bytes as blank-separated hex pairs ("" for none).
    static std::string HexBytes(const void* data, DWORD cbData);
};

}  // namespace standin
