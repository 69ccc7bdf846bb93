// The load of `bench/run --loaded`: busy threads at normal priority, one per CPU the bench may
// use, so every figure and its yardstick are measured on a machine whose CPUs are all wanted.
#pragma once

namespace bench {

// Spins `threads` threads until standard input reaches its end (bench/run closes it when it
// is done) or the parent process dies. Returns the exit status.
int runBusyLoad(int threads);

}  // namespace bench
