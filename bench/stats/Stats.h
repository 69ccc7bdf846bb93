// Small helpers for the measurements: percentiles, and what /proc says of a process.
#pragma once

#include <vector>

namespace bench {

double percentile(std::vector<double> values, double p);
// Resident memory of a Linux process in KiB (VmRSS), or -1.
double residentKiB(int pid);
// CPU time (user + system) a Linux process has used, in seconds, or -1.
double cpuSeconds(int pid);
// Open file descriptors of a Linux process, or -1.
double openFds(int pid);

}  // namespace bench
