/*
 * Chooses a popup's kind, message and the program it closes from one argument, compared without
 * regard to case; an argument that matches nothing gets a general question that closes nothing.
 */
#include "standin/PopupScript.h"

#include "devices/NameCase.h"

namespace standin {

PopupScript PopupScript::For(std::string_view argument)
{
    if (unit::EqualsNoCase(argument, "MOVIE"))
        return {PopupKind::Question, "내비게이션이 실행 중 입니다.\n지금 종료하시겠습니까?", PopupCloses::Navigation};
    if (unit::EqualsNoCase(argument, "NAVI0"))
        return {PopupKind::Question, "내비게이션을 시작합니다.\n동영상을 종료하시겠습니까?", PopupCloses::Movie};
    if (unit::EqualsNoCase(argument, "OFF"))
        return {PopupKind::PowerOff, "전원을 종료합니다.", PopupCloses::Nothing};
    if (unit::EqualsNoCase(argument, "XLK"))
        return {PopupKind::Notice, "스마트폰 연결이 종료되었습니다.", PopupCloses::Nothing};
    return {PopupKind::Question, "계속하시겠습니까?", PopupCloses::Nothing};
}

}  // namespace standin
