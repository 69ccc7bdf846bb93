/*
 * Looks up a popup message by its mode and cuts a message into lines, each with its own horizontal
 * band of the text box. Text feeds Layout, which accepts the null of an unknown mode and answers
 * no lines; neither draws anything.
 */
#include "homescreen/PopupTexts.h"

namespace {

// The trailing blank of mode 17 and the blank before the second line break of mode 6 belong
// to the texts.
constexpr const char* kTexts[POPUP_MODES] = {
    "SD 카드 장착 여부 및 맵 설치여부를\n확인하여 주십시오.",
    "운전중 DMB, 동영상을 시청하지 마십시오.\n시청으로 인한 사고발생에 대한 책임은\n소비자에게 있습니다.",
    "트립 프로그램 실행 중\nSD카드가 제거되었습니다.\n단말기를 재부팅합니다.",
    "USB 장치가 제거 되었습니다.",
    "내비게이션 실행 중 SD카드가 제거되었습니다.\n단말기를 재부팅합니다.",
    "SD카드 잠금 설정을 해제해 주십시오.",
    "터널 등 GPS 수신이 원할하지 않은 지역에서는\n정상적으로 동작하지 않을 수 있으며 \n음소거 상태에서는 동작하지 않습니다.",
    "SD카드 ScreenSaver폴더에\n이미지 파일이 없습니다.",
    "AV기기 설정이 후방카메라일 때는\n외부입력을 실행할 수 없습니다.\nAV기기 설정으로 변경 후 사용하세요.",
    "내비게이션 데이터 로딩중 입니다.\n잠시만 기다리세요.",
    "SD 카드 장착 여부 확인하여 주십시오.",
    "SD #1, #2 카드 장착 여부 및 맵\n설치여부를 확인하여 주십시오.",
    "SD카드에 매뉴얼 파일이 없습니다.\nSD카드를 확인하여 주시기 바랍니다.",
    "멀티미디어를 시작 및 종료중 입니다.\n잠시 후 다시 실행 하세요.",
    "내비게이션이 실행 중 입니다.\n지금 종료하시겠습니까?",
    "음성인식 프로그램이 없습니다.\n확인 후 다시 실행 하세요.",
    "내비게이션을 시작합니다.\n동영상을 종료하시겠습니까?",
    "트립동작 중에는 AVIN 기능이 제한됩니다. ",
};

}  // namespace

const char* PopupTexts::Text(int mode)
{
    if (mode < 0 || mode >= POPUP_MODES)
        return nullptr;
    return kTexts[mode];
}

std::vector<PopupLine> PopupTexts::Layout(const char* text)
{
    std::vector<PopupLine> lines;
    if (text == nullptr)
        return lines;
    const std::string all = text;
    std::size_t start = 0;
    while (lines.size() < POPUP_MAX_LINES) {
        const std::size_t end = all.find('\n', start);
        // With no further line break the rest of the text is taken, so even an empty text yields
        // one line and count below is never zero.
        lines.push_back({all.substr(start, end == std::string::npos ? std::string::npos : end - start), {}});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const RECT box = POPUP_TEXT_BOX;
    const int count = static_cast<int>(lines.size());
    // Integer division can leave a remainder, which goes to the last band. Three lines in the 80
    // pixel box start at 212, 238 and 264; the first two are 26 pixels high and the last runs on
    // to 292, making 28.
    const int band = (box.bottom - box.top) / count;
    for (int i = 0; i < count; ++i) {
        RECT& r = lines[static_cast<std::size_t>(i)].band;
        r.left = box.left;
        r.right = box.right;
        r.top = box.top + i * band;
        r.bottom = i == count - 1 ? box.bottom : r.top + band;
    }
    return lines;
}
