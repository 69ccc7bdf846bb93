/*
 * Forks and executes a host program with pipes for its output and for a failed exec. Everything
 * that allocates is built before the fork, and the child then makes system calls only. The parent
 * blocks on the error pipe until exec succeeds or fails, so launch returns with the outcome known.
 * On success the caller owns the pidfd and the output descriptor and must reap the process; on
 * failure everything opened here is closed again.
 */
#include "ProcessLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace unitkernel {

namespace {

unsigned winErrorOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return 2;  // ERROR_FILE_NOT_FOUND
    case EACCES:
    case EPERM:
        return 5;  // ERROR_ACCESS_DENIED
    case ENOMEM:
        return 8;  // ERROR_NOT_ENOUGH_MEMORY
    default:
        return 193;  // ERROR_BAD_EXE_FORMAT
    }
}

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        // An inherited entry gives way to the caller's value for the same name, so the child does
        // not see the name twice.
        if (eq != std::string::npos && extra.count(entry.substr(0, eq)) != 0)
            continue;
        env.push_back(std::move(entry));
    }
    for (const auto& [k, v] : extra)
        env.push_back(k + "=" + v);
    return env;
}

// The result points into the given strings, which must stay alive and unchanged until execve has
// used them.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

[[noreturn]] void childExec(const char* path, char** argv, char** envp, int outFd, int errFd, pid_t parent)
{
    // Only async-signal-safe calls from here on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come, so the changed
    // parent pid is checked here.
    if (getppid() != parent)
        _exit(127);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask and ignored signals survive exec, so both are reset for the new program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) {
        dup2(devnull, 0);
        close(devnull);
    }
    // dup2 leaves close-on-exec off on the new descriptors, so 1 and 2 stay open in the program.
    dup2(outFd, 1);
    dup2(outFd, 2);
    // Descriptors from 3 up are marked rather than closed, because errFd must still carry errno if
    // execve fails.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    execve(path, argv, envp);
    int err = errno;
    [[maybe_unused]] ssize_t w = write(errFd, &err, sizeof err);
    _exit(127);
}

}  // namespace

bool ProcessLauncher::launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment, LaunchedProcess& out,
                             std::string& error, unsigned& winError)
{
    std::vector<std::string> argStrings;
    argStrings.push_back(executable.string());
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envStrings = mergedEnvironment(environment);
    std::vector<char*> argv = pointers(argStrings);
    std::vector<char*> envp = pointers(envStrings);
    std::string path = executable.string();

    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        winError = 8;
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        winError = 8;
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0)
        childExec(path.c_str(), argv.data(), envp.data(), outPipe[1], errPipe[1], parent);
    // The parent's write ends must be closed, or the read below would not see the end of the error
    // pipe after a successful exec.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        error = std::strerror(errno);
        winError = 8;
        close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }
    // The error pipe closes on a successful exec; otherwise it carries exec's errno.
    int childErr = 0;
    ssize_t n;
    do {
        n = read(errPipe[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    close(errPipe[0]);
    if (n == static_cast<ssize_t>(sizeof childErr)) {
        // The failed child exits at once; waiting for it here leaves no zombie.
        waitpid(pid, nullptr, 0);
        close(outPipe[0]);
        error = std::strerror(childErr);
        winError = winErrorOf(childErr);
        return false;
    }
    fcntl(outPipe[0], F_SETFL, fcntl(outPipe[0], F_GETFL) | O_NONBLOCK);
    out.hostPid = pid;
    // This is -1 when the call fails; ProcessManager then polls with waitpid instead.
    out.pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    out.outputFd = outPipe[0];
    return true;
}

std::string ProcessLauncher::makeToken()
{
    unsigned char bytes[16] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High digit first: byte 0xa7 becomes "a7".
        token += hex[b >> 4];
        token += hex[b & 15];
    }
    return token;
}

}  // namespace unitkernel
