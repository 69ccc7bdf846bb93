#include "runner/StopSignals.h"

#include <ctime>
#include <pthread.h>

namespace sim {

StopSignals::StopSignals(std::function<void(int)> onStop) : onStop_(std::move(onStop))
{
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    thread_ = std::thread([this] { wait(); });
}

StopSignals::~StopSignals()
{
    done_ = true;
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void StopSignals::wait()
{
    // A short timeout lets the destructor end the thread without sending it a signal.
    const timespec period{0, 200 * 1000 * 1000};
    while (!done_.load()) {
        const int signal = sigtimedwait(&signals_, nullptr, &period);
        if (signal > 0) {
            onStop_(signal);
        }
    }
}

}  // namespace sim
