/*
 * Keeps one unit running in real time and lets another thread replace it or stop the loop. A
 * request is stored under the mutex and the running kernel told to stop; the loop then leaves the
 * kernel, carries the request out and wakes whoever waits.
 */
#include "runner/LiveUnitLoop.h"

namespace sim {

LiveUnitLoop::LiveUnitLoop(std::shared_ptr<RunningUnit> first, SwitchNotice notice)
    : current_(std::move(first)), notice_(std::move(notice))
{
}

std::shared_ptr<RunningUnit> LiveUnitLoop::current() const
{
    const std::lock_guard lock(mutex_);
    return current_;
}

std::shared_ptr<RunningUnit> LiveUnitLoop::current(std::uint64_t& switches) const
{
    const std::lock_guard lock(mutex_);
    switches = switches_;
    return current_;
}

void LiveUnitLoop::withCurrent(const std::function<void(RunningUnit&)>& fn)
{
    const std::lock_guard lock(mutex_);
    fn(*current_);
}

void LiveUnitLoop::run()
{
    for (;;) {
        // The mutex is not held while the kernel runs, so other threads can place requests. The
        // temporary shared pointer keeps the unit alive until the call returns.
        current()->session->kernel().runRealTime(leave_);
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            pending_.reset();
            switched_.notify_all();
            return;
        }
        if (pending_) {
            // Under the lock: nobody takes the unit that is going, nor watches its output, meanwhile.
            switchTo(std::move(pending_), pendingFrom_);
            switched_.notify_all();
        }
        // Cleared under the lock after the requests were handled, so none can slip in between and
        // be lost.
        leave_ = false;
    }
}

void LiveUnitLoop::requestStop()
{
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    leave_ = true;
    current_->session->kernel().requestStop();
    switched_.notify_all();
}

// Blocks until the switch is done or the loop stops, so it must not be called from the thread in
// run(). Returns false at once when a stop or another switch is already pending.
bool LiveUnitLoop::handOver(std::shared_ptr<RunningUnit> next, const std::string& from)
{
    std::unique_lock lock(mutex_);
    if (stopping_ || pending_) {
        return false;
    }
    // Kept for the comparison below, because next is empty after the move.
    const RunningUnit* wanted = next.get();
    pending_ = std::move(next);
    pendingFrom_ = from;
    leave_ = true;
    current_->session->kernel().requestStop();
    switched_.wait(lock, [&] { return stopping_ || current_.get() == wanted; });
    return current_.get() == wanted;
}

void LiveUnitLoop::switchTo(std::shared_ptr<RunningUnit> next, const std::string& from)
{
    UnitSession& old = *current_->session;
    old.kernel().trace("unit off: replaced by " + from);
    // The output moves over before the old session shuts down.
    old.output().handOverTo(next->session->output());
    old.shutdown();
    current_ = std::move(next);
    ++switches_;
    unitkernel::Kernel& kernel = current_->session->kernel();
    kernel.goOnRealClock();
    kernel.trace("unit live from here: " + from);
    if (notice_) {
        notice_(*current_, from);
    }
}

}  // namespace sim
