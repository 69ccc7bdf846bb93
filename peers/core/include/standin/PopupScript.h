// What the message-popup program shows for the argument it was started with (Homedeck starts it
// with "MOVIE", "NAVI0", "OFF" or "XLK").
#pragma once

#include <string_view>

namespace standin {

enum class PopupKind {
    Question,  // a question with Yes and No; the answer goes to Homedeck as UM_POPUP_RESULT
    Notice,    // a message with one OK button; nothing is reported
    PowerOff,  // the power-off picture, no buttons; it stays until it is closed
};

// The window a Yes closes besides answering.
enum class PopupCloses {
    Nothing,
    Navigation,  // "MOVIE": the navigation ends so that the movie can start
    Movie,       // "NAVI0": the movie ends so that the navigation can start
};

struct PopupScript {
    PopupKind kind = PopupKind::Question;
    std::string_view text;  // UTF-8, lines separated by '\n'
    PopupCloses closes = PopupCloses::Nothing;

    // The script for a first command-line argument, compared without regard to case; an unknown
    // or missing argument asks a plain question.
    static PopupScript For(std::string_view argument);
};

}  // namespace standin
