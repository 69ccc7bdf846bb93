// What a scenario of the device test client observes goes to the unit's debug log, one line
// each, so the tests read it back in order.
#pragma once

#include <string>
#include <vector>

namespace deviceclient {

using Args = std::vector<std::string>;

void log(const std::string& text);
std::string hex(unsigned long value);

// Scenarios; each returns the process's exit code.
int registryWrite(const Args& args);
int registryRead(const Args& args);
int registryBuffers(const Args& args);
int registryHandles(const Args& args);
int registryDepth(const Args& args);
int spawn(const Args& args);
int child(const Args& args);
int handles(const Args& args);
int deviceCalls(const Args& args);
int gps(const Args& args);
int reset(const Args& args);
int idle(const Args& args);
int watchRoot(const Args& args);
int attributes(const Args& args);
int rearm(const Args& args);

}  // namespace deviceclient
