// A sink process: many top-level windows that count the benchmark's messages and report each
// completed round to the driver window.
#pragma once

namespace bench {

// Creates `windows` top-level windows titled "bench.sink.<index>.<n>" and serves them until
// told to quit. Returns the process exit code.
int runSink(int index, int windows);

}  // namespace bench
