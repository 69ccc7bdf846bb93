// `--shard K/N`: the K-th of N shards of a suite. The scenarios are dealt out in the suite's
// fixed order (ScenarioDiscovery: by their paths relative to the PATHs given), the first to
// shard 1, the second to shard 2, ..., the N+1-th to shard 1 again. So each scenario is in
// exactly one shard, the shards differ in size by one at most, and the assignment is the same
// on every machine that has the same files: no hash, no clock, no host name goes into it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class ShardSpec {
public:
    // "K/N" with 1 <= K <= N; nothing, with `error` saying why, otherwise.
    static std::optional<ShardSpec> parse(const std::string& text, std::string& error);
    // The whole suite as one shard.
    ShardSpec() = default;
    ShardSpec(std::size_t index, std::size_t count) : index_(index), count_(count) {}

    std::size_t index() const { return index_; }
    std::size_t count() const { return count_; }
    // Whether the scenario at `position` (0-based) of the suite's order is in this shard.
    bool holds(std::size_t position) const { return position % count_ == index_ - 1; }

    template <class T>
    std::vector<T> select(const std::vector<T>& suite) const
    {
        std::vector<T> mine;
        for (std::size_t i = 0; i < suite.size(); ++i) {
            if (holds(i)) {
                mine.push_back(suite[i]);
            }
        }
        return mine;
    }

private:
    std::size_t index_ = 1;  // 1-based, as written
    std::size_t count_ = 1;
};

}  // namespace sim
