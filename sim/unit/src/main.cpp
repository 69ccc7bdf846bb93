// The `unit` command: lays out, runs and scripts a simulated head unit. See `unit --help`.
#include "runner/KernelBackend.h"
#include "skin/HomedeckSkin.h"
#include "unitcli/UnitCli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    sim::KernelBackend backend;
    sim::UnitCli cli(std::cout, std::cerr, &sim::HomedeckSkin::writeAll, &backend);
    return cli.run(args);
}
