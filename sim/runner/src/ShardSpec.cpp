/*
 * Reads the K/N text of --shard into an index counted from 1 and a number of shards, or explains
 * why it cannot.
 */
#include "runner/ShardSpec.h"

#include <charconv>

namespace sim {

namespace {

bool positive(const std::string& text, std::size_t& value)
{
    // from_chars takes no sign or leading space and reports overflow; requiring ptr at the end
    // also refuses a tail, so "4x" and "4/5" fail.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value > 0;
}

}  // namespace

std::optional<ShardSpec> ShardSpec::parse(const std::string& text, std::string& error)
{
    const std::size_t slash = text.find('/');
    std::size_t index = 0;
    std::size_t count = 0;
    if (slash == std::string::npos || !positive(text.substr(0, slash), index) || !positive(text.substr(slash + 1), count)) {
        error = "--shard takes K/N, e.g. 2/4 for the second of four shards, not \"" + text + "\"";
        return std::nullopt;
    }
    // "0/4" has been refused above; "5/4" is two good numbers and gets this message of its own.
    if (index > count) {
        error = "--shard " + text + ": there is no shard " + std::to_string(index) + " of " + std::to_string(count);
        return std::nullopt;
    }
    return ShardSpec(index, count);
}

}  // namespace sim
