/*
 * Supplies the fallback `unit test`, which refuses with status 2.
 */
#include "unitcli/UnitBackend.h"

namespace sim {

int UnitBackend::test(const TestRequest&, std::ostream&, std::ostream& err)
{
    err << "unit test: not available in this build\n";
    return 2;
}

}  // namespace sim
