/*
 * Checks that the popup's argument selects the kind of message, its text and what a yes closes.
 */
#include "standin/PopupScript.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(PopupScript, TheArgumentChoosesTheQuestionAndWhatAYesCloses)
{
    struct Case {
        std::string argument;
        PopupKind kind;
        PopupCloses closes;
    };
    // Case does not matter but the whole word does: movie acts like MOVIE, while MOVIES falls back
    // to a question that closes nothing, as does an empty argument.
    const Case cases[] = {
        {"MOVIE", PopupKind::Question, PopupCloses::Navigation},
        {"movie", PopupKind::Question, PopupCloses::Navigation},
        {"NAVI0", PopupKind::Question, PopupCloses::Movie},
        {"OFF", PopupKind::PowerOff, PopupCloses::Nothing},
        {"XLK", PopupKind::Notice, PopupCloses::Nothing},
        {"", PopupKind::Question, PopupCloses::Nothing},
        {"MOVIES", PopupKind::Question, PopupCloses::Nothing},
    };
    for (const Case& c : cases) {
        const PopupScript script = PopupScript::For(c.argument);
        EXPECT_EQ(script.kind, c.kind) << c.argument;
        EXPECT_EQ(script.closes, c.closes) << c.argument;
        EXPECT_FALSE(script.text.empty()) << c.argument;
    }
    EXPECT_NE(PopupScript::For("MOVIE").text, PopupScript::For("NAVI0").text);
}

}  // namespace
}  // namespace standin
