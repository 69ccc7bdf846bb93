/*
 * Starts a scenario as a child process in a process group of its own and owns it until it is
 * reaped. Its output goes to a file, and a pidfd is kept beside the pid so that its end can be
 * waited for together with other descriptors. Killing and reaping act on the whole group, so
 * programs the child started go too. Moves leave -1 in the source, which makes its destructor do
 * nothing.
 */
#include "runner/ScenarioProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace sim {

namespace {

// The runner's environment with `overrides` put over it, as "NAME=VALUE" strings.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides)
{
    // Inherited entries with an overridden name are left out before the new ones are added, so no
    // override ends up beside its old value.
    std::vector<std::string> entries;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (overrides.count(name) == 0) {
            entries.push_back(entry);
        }
    }
    for (const auto& [name, value] : overrides) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers lead into the strings' own buffers, so the vector must stay alive and unchanged
// while they are used. The null at the end is the terminator that argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::optional<ScenarioProcess> ScenarioProcess::start(const std::vector<std::string>& argv,
                                                      const std::filesystem::path& output,
                                                      const std::map<std::string, std::string>& environment,
                                                      std::string& error)
{
    // posix_spawn takes non-const pointers, hence the copies. `argv` must hold at least the
    // program, which is used as a path without a PATH search.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(environment);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error shares the open file of standard output, and so its offset; opened
    // separately, the two would overwrite each other. The actions run in the order added, so
    // descriptor 1 must be opened first.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A group of its own: a kill reaches the programs of its unit too.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The runner blocks the signals that end it (it takes them through a signalfd); the child
    // starts with none blocked and their default actions.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The group, mask and default signals set above take effect only through these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (failed != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return std::nullopt;
    }
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // The child is already running here, so it is killed with its group and waited for; otherwise
    // it would run on unwatched and then stay a zombie.
    if (pidfd < 0) {
        error = std::string("cannot watch the scenario's process: ") + std::strerror(errno);
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return ScenarioProcess(pid, pidfd);
}

ScenarioProcess::ScenarioProcess(ScenarioProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1))
{
}

ScenarioProcess& ScenarioProcess::operator=(ScenarioProcess&& other) noexcept
{
    if (this != &other) {
        // Ends and reaps the process held so far before its pid is overwritten.
        release();
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::exchange(other.pidfd_, -1);
    }
    return *this;
}

ScenarioProcess::~ScenarioProcess() { release(); }

void ScenarioProcess::release()
{
    if (pid_ > 0) {
        // The kill comes first, as reap() would otherwise block until the child ended by itself.
        kill();
        reap();
    }
    if (pidfd_ >= 0) {
        ::close(pidfd_);
        pidfd_ = -1;
    }
}

int ScenarioProcess::reap()
{
    int status = 0;
    // Nothing is left to wait for after a first reap or a move, and the status is then 0.
    if (pid_ <= 0) {
        return status;
    }
    // A signal can interrupt the wait, which is then simply repeated.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever the scenario's run left running in its group goes with it.
    ::kill(-pid_, SIGKILL);
    // Once waited for, the number may be given to another process, so it must not be signalled
    // again. The pidfd stays open until release().
    pid_ = -1;
    return status;
}

void ScenarioProcess::kill()
{
    // Without this check a pid of -1 would signal process 1, and 0 the runner's own group.
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
    }
}

}  // namespace sim
