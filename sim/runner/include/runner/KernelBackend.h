// The part of the `unit` command that runs units on the unit kernel: `run`, `script`, `shot`
// and `ctl`, and `test`, which runs each scenario of a suite in a `unit script` of its own
// (see UnitBackend).
#pragma once

#include "unitcli/UnitBackend.h"

namespace sim {

class KernelBackend : public UnitBackend {
public:
    int run(const UnitRoot& root, const RunRequest& request, std::ostream& out, std::ostream& err) override;
    int script(const UnitRoot& root, const ScriptRequest& request, std::ostream& out, std::ostream& err) override;
    int shot(const UnitRoot& root, const ShotRequest& request, std::ostream& out, std::ostream& err) override;
    int ctl(const UnitRoot& root, const CtlRequest& request, std::ostream& out, std::ostream& err) override;
    int test(const TestRequest& request, std::ostream& out, std::ostream& err) override;
};

}  // namespace sim
