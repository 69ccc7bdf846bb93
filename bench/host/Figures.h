// What one measurement gives: "key value" pairs, printed one a line for the driver script.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

using Figures = std::vector<std::pair<std::string, double>>;

void print(const Figures& figures);

}  // namespace bench
