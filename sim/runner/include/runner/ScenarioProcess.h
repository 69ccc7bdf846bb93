// One child process of `unit test`: a `unit script` run of one scenario, in a process group of
// its own (so the whole of it can be killed), its standard output and error going to a file,
// watched through a pidfd so the runner can wait for many children and a deadline at once.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class ScenarioProcess {
public:
    // Starts `argv` (argv[0] is the executable) with `environment` set over the runner's own.
    // Nothing, with `error`, when it cannot be started.
    static std::optional<ScenarioProcess> start(const std::vector<std::string>& argv, const std::filesystem::path& output,
                                                const std::map<std::string, std::string>& environment,
                                                std::string& error);

    ScenarioProcess(ScenarioProcess&& other) noexcept;
    ScenarioProcess& operator=(ScenarioProcess&& other) noexcept;
    ScenarioProcess(const ScenarioProcess&) = delete;
    ScenarioProcess& operator=(const ScenarioProcess&) = delete;
    // Kills and reaps a child that is still running.
    ~ScenarioProcess();

    // Becomes readable (poll) when the child has ended.
    int pidfd() const { return pidfd_; }
    // Reaps the ended child and returns its wait status; waits for it when it has not ended.
    int reap();
    // SIGKILL to the child's process group (the child and whatever it started).
    void kill();

private:
    ScenarioProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    void release();

    pid_t pid_ = -1;
    int pidfd_ = -1;
};

}  // namespace sim
