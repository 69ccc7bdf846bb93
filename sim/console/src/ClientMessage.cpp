/*
 * Turns one text message into a checked ClientMessage, or into an error text that quotes what
 * came. The text is cut into blank-separated words; their count and the first word choose the
 * form, and then the numbers are read. No state is kept between calls.
 */
#include "ClientMessage.h"

#include <charconv>
#include <vector>

namespace unitconsole {

namespace {

// The words are views into `text`, so they are valid only as long as it is. Trailing blanks leave
// end == i and add no empty word.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        if (end > i)
            out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// The whole word must be the number: "12" passes, "12x" stops early, and "+5" fails because
// from_chars takes no plus sign.
template <class Number>
bool readNumber(std::string_view word, Number& value)
{
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

std::optional<TouchKind> touchKind(std::string_view word)
{
    if (word == "down")
        return TouchKind::Down;
    if (word == "move")
        return TouchKind::Move;
    if (word == "up")
        return TouchKind::Up;
    return std::nullopt;
}

std::string shown(std::string_view text)
{
    constexpr std::size_t kShown = 60;
    return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

}  // namespace

std::optional<ClientMessage> ClientMessage::parse(std::string_view text, int width, int height, std::string& error)
{
    const std::vector<std::string_view> w = words(text);
    if (w.size() == 2 && w[0] == "sync") {
        ClientMessage m{.kind = Kind::Sync};
        if (readNumber(w[1], m.sync))
            return m;
        error = "sync needs a number, found " + shown(w[1]);
        return std::nullopt;
    }
    if (w.size() == 1 && w[0] == "take")
        return ClientMessage{.kind = Kind::Take};
    const std::optional<TouchKind> kind = w.empty() ? std::nullopt : touchKind(w[0]);
    if (!kind || w.size() != 3) {
        error = "expected \"down X Y\", \"move X Y\", \"up X Y\", \"take\" or \"sync N\", found " + shown(text);
        return std::nullopt;
    }
    ClientMessage m{.kind = Kind::Touch, .touch = *kind};
    // Coordinates count from 0, so on a width of 800 the last valid x is 799 and 800 is refused.
    if (!readNumber(w[1], m.x) || !readNumber(w[2], m.y) || m.x < 0 || m.y < 0 || m.x >= width || m.y >= height) {
        error = "a touch must lie on the " + std::to_string(width) + " x " + std::to_string(height) +
                " screen, found " + shown(text);
        return std::nullopt;
    }
    return m;
}

}  // namespace unitconsole
