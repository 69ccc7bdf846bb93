// A kernel that runs out of file descriptors: its process may open only a few more than it has
// (RLIMIT_NOFILE), strangers connect by the hundred, and later everything the process may open
// is taken. The kernel must take the connections it has no room for off the socket's queue and
// close them, sleep while nothing else happens (a readable listener that cannot be accepted from
// would wake it for ever), say so once per episode, and serve a program again once descriptors
// are free. The unit runs on the real clock in a child process, so that the limit is its own;
// the test talks to it through two pipes, one command and one answer a line.
#include <kernel/Kernel.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Descriptors the unit's process may open beyond those it has after its start: enough to start
// a program and connect it, far fewer than the strangers.
constexpr int kHeadroom = 24;
constexpr std::size_t kStrangers = 200;
const char* const kOutOfDescriptors = "kernel: no file descriptor left for a new connection (Too many open files)";
const char* const kFreeAgain = "kernel: file descriptors are free again;";

void writeLine(int fd, const std::string& line)
{
    const std::string out = line + "\n";
    [[maybe_unused]] ssize_t n = write(fd, out.data(), out.size());
}

// The descriptor limit that leaves the process exactly `headroom` more (a new descriptor takes
// the lowest free number below the limit).
rlim_t limitLeaving(int headroom)
{
    std::set<int> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        open.insert(std::atoi(entry.path().filename().c_str()));
    int limit = 0;
    for (int free = 0; free < headroom; ++limit)
        free += open.count(limit) == 0 ? 1 : 0;
    return static_cast<rlim_t>(limit);
}

// The unit's side, in the child: runs the kernel 50 ms at a time and does what each command says.
class ChildUnit {
public:
    ChildUnit(int commands, int answers, const std::filesystem::path& dir)
        : m_commands(commands), m_answers(answers),
          m_log(open((dir / "debug.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {
        unitkernel::KernelConfig config;
        config.clock = unitkernel::ClockMode::Real;
        config.runtimeDir = dir / "run";
        config.unitRoot = dir;
        config.spinWaitUs = 0;
        // Plain writes: the stream library (and the sanitizers' checks of it) may want a
        // descriptor of their own, and there is none to spare here.
        config.logSink = [this](const std::string& line) { writeLine(m_log, line); };
        m_kernel = std::make_unique<unitkernel::Kernel>(config);
    }

    int run()
    {
        fcntl(m_commands, F_SETFL, O_NONBLOCK);
        const rlim_t limit = limitLeaving(kHeadroom);
        const rlimit low{limit, limit};
        if (setrlimit(RLIMIT_NOFILE, &low) != 0)
            return 3;
        writeLine(m_answers, "ready");
        for (;;) {
            m_kernel->advance(50);
            std::string command;
            while (nextCommand(command)) {
                if (command == "quit") {
                    m_kernel->shutdown();
                    close(m_log);
                    return 0;
                }
                writeLine(m_answers, handle(command));
            }
        }
    }

private:
    std::string handle(const std::string& command)
    {
        if (command == "stats") {
            const unitkernel::ConnectionStats s = m_kernel->connectionStats();
            return "open " + std::to_string(s.open) + " refused " + std::to_string(s.refusedNoDescriptor) +
                   " late " + std::to_string(s.closedLate);
        }
        if (command == "fill") {  // takes every descriptor the process may still open
            for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                m_filler.push_back(fd);
            return "filled " + std::to_string(m_filler.size());
        }
        if (command == "free") {
            for (int fd : m_filler)
                close(fd);
            m_filler.clear();
            return "freed";
        }
        if (command == "serve")
            return "served " + std::to_string(serve());
        return "unknown command " + command;
    }

    // Starts a program, sends to it and ends it: what it answered, or -1 when it did not start.
    long long serve()
    {
        const unitkernel::ProcessId pid = m_kernel->startHostProcess(TEST_CLIENT, "R.exe", "receiver R");
        if (pid == 0)
            return -1;
        if (const auto info = m_kernel->process(pid); !info || !info->alive)
            return -1;
        m_kernel->runUntil([this] { return m_kernel->findWindow("R") != 0; }, 30000);
        const long long answer = m_kernel->send("unit", m_kernel->findWindow("R"), 1031, 0, 0);
        m_kernel->killProcess(pid);
        return answer;
    }

    bool nextCommand(std::string& command)
    {
        char buf[256];
        for (ssize_t n; (n = read(m_commands, buf, sizeof buf)) > 0;)
            m_pending.append(buf, static_cast<std::size_t>(n));
        const auto nl = m_pending.find('\n');
        if (nl == std::string::npos)
            return false;
        command = m_pending.substr(0, nl);
        m_pending.erase(0, nl + 1);
        return true;
    }

    int m_commands;
    int m_answers;
    int m_log;
    std::unique_ptr<unitkernel::Kernel> m_kernel;
    std::vector<int> m_filler;
    std::string m_pending;
};

class Descriptors : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(::testing::TempDir()) / ("fdunit-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        int commands[2];
        int answers[2];
        ASSERT_EQ(pipe2(commands, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(answers, O_CLOEXEC), 0);
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(commands[1]);
            close(answers[0]);
            int code = 0;
            {
                ChildUnit unit(commands[0], answers[1], dir);
                code = unit.run();
            }
            _exit(code);
        }
        close(commands[0]);
        close(answers[1]);
        commandFd = commands[1];
        answerFd = answers[0];
        ASSERT_EQ(Answer(), "ready");
    }

    void TearDown() override
    {
        for (int fd : strangers)
            close(fd);
        if (child > 0) {
            writeLine(commandFd, "quit");
            int status = 0;
            if (!WaitForExit(status, 30s)) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the unit did not end";
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            }
        }
        close(commandFd);
        close(answerFd);
        std::filesystem::remove_all(dir);
    }

    bool WaitForExit(int& status, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(child, &status, WNOHANG) == child)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The unit's answer to the last command (a generous liveness limit: "" when none came).
    std::string Answer()
    {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (pending.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{answerFd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = read(answerFd, buf, sizeof buf);
            if (n <= 0)
                break;
            pending.append(buf, static_cast<std::size_t>(n));
        }
        const auto nl = pending.find('\n');
        if (nl == std::string::npos)
            return "";
        std::string line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        return line;
    }

    std::string Ask(const std::string& command)
    {
        writeLine(commandFd, command);
        return Answer();
    }

    // Connects n strangers that send nothing, waiting while the socket's queue is full.
    void ConnectStrangers(std::size_t n)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, (dir / "run" / "unit.sock").c_str(), sizeof addr.sun_path - 1);
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (n > 0 && std::chrono::steady_clock::now() < until) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                strangers.push_back(fd);
                --n;
                continue;
            }
            close(fd);
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(n, 0u) << "the unit's socket stopped taking connections";
    }

    // Every stranger reads the end of its stream once the kernel has closed it.
    bool AllStrangersClosed(std::chrono::seconds limit = 30s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (int fd : strangers) {
            for (;;) {
                char byte = 0;
                const ssize_t n = recv(fd, &byte, 1, MSG_DONTWAIT);
                if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                    break;
                if (std::chrono::steady_clock::now() > until)
                    return false;
                std::this_thread::sleep_for(10ms);
            }
        }
        return true;
    }

    // CPU time (user + system) the unit's process has used.
    std::chrono::milliseconds CpuOfUnit() const
    {
        std::ifstream in("/proc/" + std::to_string(child) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(all.substr(all.rfind(')') + 2));
        std::string field;
        long long ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i >= 14)
                ticks += std::stoll(field);
        }
        return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
    }

    std::size_t LogLinesWith(const std::string& part) const
    {
        std::ifstream in(dir / "debug.log");
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::filesystem::path dir;
    pid_t child = -1;
    int commandFd = -1;
    int answerFd = -1;
    std::string pending;
    std::vector<int> strangers;
};

}  // namespace

TEST_F(Descriptors, TheKernelOutOfDescriptorsClosesWhatItCannotTakeSleepsAndServesAgain)
{
    // Strangers by the hundred against a few free descriptors: those taken wait for their Hello
    // and are closed at the deadline, the others are closed at once.
    ConnectStrangers(kStrangers);
    ASSERT_TRUE(AllStrangersClosed());
    std::istringstream stats(Ask("stats"));
    std::string word;
    std::size_t open = 0, refused = 0, late = 0;
    stats >> word >> open >> word >> refused >> word >> late;
    EXPECT_EQ(open, 0u);
    EXPECT_GT(refused, 0u);
    EXPECT_GT(late, 0u);
    EXPECT_EQ(refused + late, kStrangers);
    EXPECT_EQ(Ask("serve"), "served 31");
    const std::size_t episodes = LogLinesWith(kOutOfDescriptors);
    EXPECT_GE(episodes, 1u);
    EXPECT_EQ(LogLinesWith(kFreeAgain), episodes);

    // Now nothing at all is left to open, and more strangers wait in the socket's queue.
    ASSERT_NE(Ask("fill"), "filled 0");
    ConnectStrangers(50);
    ASSERT_TRUE(AllStrangersClosed());
    const auto before = CpuOfUnit();
    std::this_thread::sleep_for(2s);
    const auto spent = CpuOfUnit() - before;
    RecordProperty("idle_cpu_ms", static_cast<int>(spent.count()));
    // An idle unit takes a few milliseconds in two seconds; one woken for ever by its listener
    // takes all of them. The margin is wide for loaded machines and the sanitizers.
    EXPECT_LT(spent.count(), 500) << "the unit's process used " << spent.count() << " ms of CPU while idle";
    EXPECT_EQ(Ask("serve"), "served -1");  // a program cannot start: cleanly refused
    EXPECT_EQ(Ask("free"), "freed");
    EXPECT_EQ(Ask("serve"), "served 31");

    // The second episode, one line at its start and one at its end, however many were refused.
    EXPECT_EQ(LogLinesWith(kOutOfDescriptors), episodes + 1);
    EXPECT_EQ(LogLinesWith(kFreeAgain), episodes + 1);
    EXPECT_GE(LogLinesWith("that did not say Hello within 1 s"), 1u);
}
