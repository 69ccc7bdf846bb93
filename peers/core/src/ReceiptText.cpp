/*
 * Turns window messages into one-line texts: full lines for a log and shorter labels. The two
 * WM_COPYDATA forms take their payload from HexBytes and leave the data part out when it returns
 * an empty text.
 */
#include "standin/ReceiptText.h"

#include <cstdio>

namespace standin {

std::string ReceiptText::HexBytes(const void* data, DWORD cbData)
{
    if (data == nullptr || cbData == 0)
        return {};
    // Unsigned, so that a byte such as 0xFF is not sign-extended when it is passed to snprintf.
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t shown = cbData < kShownBytes ? cbData : kShownBytes;
    std::string text;
    // n bytes take 3n - 1 characters (two digits each, a blank between) and the " ..." mark 4
    // more, so 3n + 3 is exact for a shortened dump.
    text.reserve(shown * 3 + 3);
    char pair[4];
    for (size_t i = 0; i < shown; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        if (i != 0)
            text.push_back(' ');
        text += pair;
    }
    if (cbData > shown)
        text += " ...";
    return text;
}

std::string ReceiptText::LogLine(std::string_view title, std::string_view name, WPARAM wParam, LPARAM lParam)
{
    return std::string(title) + " received " + std::string(name) + " wParam=" + std::to_string(wParam) +
           " lParam=" + std::to_string(lParam);
}

std::string ReceiptText::SentLine(std::string_view title, std::string_view name, WPARAM wParam, LPARAM lParam,
                                  std::string_view target)
{
    return std::string(title) + " sends " + std::string(name) + " wParam=" + std::to_string(wParam) +
           " lParam=" + std::to_string(lParam) + " to " + std::string(target);
}

std::string ReceiptText::CopyDataLogLine(std::string_view title, ULONG_PTR dwData, DWORD cbData, const void* data)
{
    std::string line = std::string(title) + " received WM_COPYDATA dwData=" + std::to_string(dwData) +
                       " cbData=" + std::to_string(cbData);
    // A null pointer with a nonzero cbData still logs the size, only without bytes.
    if (const std::string hex = HexBytes(data, cbData); !hex.empty())
        line += " data=" + hex;
    return line;
}

std::string ReceiptText::Label(std::string_view name, WPARAM wParam, LPARAM lParam)
{
    return std::string(name) + " (" + std::to_string(wParam) + ", " + std::to_string(lParam) + ")";
}

std::string ReceiptText::CopyDataLabel(ULONG_PTR dwData, DWORD cbData, const void* data)
{
    std::string label = "WM_COPYDATA " + std::to_string(dwData);
    if (const std::string hex = HexBytes(data, cbData); !hex.empty())
        label += " [" + hex + "]";
    return label;
}

}  // namespace standin
