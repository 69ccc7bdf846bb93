// The messages the benchmark's own unit programs exchange (private range, above WM_USER).
#pragma once

#include <ce/windows.h>

namespace bench {

constexpr UINT kPing = WM_USER + 0x701;      // to every sink window; counted
constexpr UINT kRoundDone = WM_USER + 0x702; // a sink process -> the driver: all its windows got it
constexpr UINT kPosted = WM_USER + 0x703;    // the post stream; counted by the first sink window
constexpr UINT kPostAck = WM_USER + 0x704;   // first sink -> driver: another batch has arrived
constexpr UINT kQuit = WM_USER + 0x705;      // a sink process ends

constexpr const char* kDriverTitle = "bench.driver";
constexpr const char* kSinkClass = "bench.sink";
constexpr int kPostBatch = 256;

}  // namespace bench
