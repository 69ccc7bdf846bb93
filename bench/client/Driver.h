// The measuring side of the benchmark's unit programs. Each run writes its figures as
// "key value" lines to the output file named on the command line.
#pragma once

#include <string>

namespace bench {

// Round trips of SendMessage(title, message, wParam, 0): median and 99th percentile in µs.
int runSend(const std::string& title, const std::string& message, unsigned wParam, int count, const std::string& out);
// SendNotifyMessage and SendMessage to HWND_BROADCAST, reaching the windows of `sinks` sink
// processes: median µs per round of each.
int runBroadcast(int sinks, int rounds, const std::string& out);
// Messages posted to the first sink window and retrieved there, per second.
int runPost(int count, const std::string& out);
// A full repaint of the window: InvalidateRect + a sent WM_PAINT, and a sent WM_NULL beside it.
int runPaint(const std::string& title, int count, const std::string& out);

}  // namespace bench
