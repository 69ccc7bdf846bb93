// The scenarios of the kernel test client.
#pragma once

#include <string>
#include <vector>

namespace testclient {

using Args = std::vector<std::string>;

int runScenario(const std::string& name, const Args& args);

// Message scenarios (MessageScenarios.cpp).
int receiver(const Args& args);
int sendPost(const Args& args);
int poster(const Args& args);
int timers(const Args& args);
int notifier(const Args& args);
int broadcastWindows(const Args& args);
int broadcaster(const Args& args);
int purger(const Args& args);
int copier(const Args& args);
int activator(const Args& args);
int crashDriver(const Args& args);
int pingPong(const Args& args);

// Messages with pointers (PointerScenarios.cpp).
int textWindow(const Args& args);
int texter(const Args& args);
int liarGet(const Args& args);
int peeker(const Args& args);
int samePointers(const Args& args);

// Object, process and thread scenarios (ObjectScenarios.cpp).
int mutexHolder(const Args& args);
int waiter(const Args& args);
int setter(const Args& args);
int multiWaiter(const Args& args);
int multiSetter(const Args& args);
int sleeper(const Args& args);
int threads(const Args& args);
int spawner(const Args& args);
int outlive(const Args& args);
int printer(const Args& args);
int exitCode(const Args& args);
int spin(const Args& args);
int sleeps(const Args& args);
int worker(const Args& args);
int threadWindows(const Args& args);
int foreign(const Args& args);

// Window-manager scenarios (WindowScenarios.cpp).
int windowApi(const Args& args);
int zOrder(const Args& args);
int focusCapture(const Args& args);
int timerApi(const Args& args);
int misc(const Args& args);
int slowSend(const Args& args);

// Activation, focus and placement scenarios (ActivationScenarios.cpp).
int handOver(const Args& args);
int destruction(const Args& args);
int focusMoves(const Args& args);

// Window placement messages (PlacementScenarios.cpp).
int placement(const Args& args);

// Message retrieval, timeouts and timers (RetrievalScenarios.cpp).
int retrieval(const Args& args);
int smtoSend(const Args& args);
int threadTimers(const Args& args);

}  // namespace testclient
