// Threads for backend calls that may take a while. Lines and resets go through one strand, in
// the order they arrived, so two buttons pressed one after the other act in that order and a
// reset never overlaps a line. Queries (state, screenshot, watchdog) run beside them, so the
// state view keeps refreshing while a line such as "wait 5000" runs.
#pragma once

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <utility>

namespace unitconsole {

class BackendWorkers {
public:
    BackendWorkers() : m_pool(3), m_actions(boost::asio::make_strand(m_pool)) {}

    template <class Fn>
    void action(Fn&& fn)
    {
        boost::asio::post(m_actions, std::forward<Fn>(fn));
    }
    template <class Fn>
    void query(Fn&& fn)
    {
        boost::asio::post(m_pool, std::forward<Fn>(fn));
    }
    // Drops the calls not yet started and waits for those in progress.
    void shutdown()
    {
        m_pool.stop();
        m_pool.join();
    }

private:
    boost::asio::thread_pool m_pool;
    boost::asio::strand<boost::asio::thread_pool::executor_type> m_actions;
};

}  // namespace unitconsole
