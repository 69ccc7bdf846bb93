// Named pipes and sockets in the device tree: every call of the file API that would open one
// refuses it at once with ERROR_ACCESS_DENIED and a debug-log line, so the program takes its
// path for a file it cannot open; the calls that never open a file (delete, rename over it)
// still work. A call that blocks fails the test instead of hanging it: the pipe is then given
// its other end so that the call returns.
#include "TempFolder.h"
#include "TestDebugLog.h"

#include <cefiles/FileHandles.h>
#include <ce/windows.h>
#include <devices/AtomicFile.h>
#include <devices/RegularFile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto kLivenessLimit = std::chrono::seconds(20);

class SpecialFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::canonical(temp_.Path()) / "unit";
        WriteHostFile(root_ / "DataStorage" / "SConfig.cfg", std::string(96, '\x01'));
        pipe_ = root_ / "DataStorage" / "pipe";
        ASSERT_EQ(::mkfifo(pipe_.c_str(), 0666), 0);
        ::setenv("UNIT_ROOT", root_.c_str(), 1);
        TakeDebugLog();
    }
    void TearDown() override { ::unsetenv("UNIT_ROOT"); }

    // Runs `call`; true when it returned on its own within the liveness limit.
    bool ReturnsWithoutBlocking(const std::function<void()>& call)
    {
        std::future<void> done = std::async(std::launch::async, call);
        if (done.wait_for(kLivenessLimit) == std::future_status::ready)
            return true;
        const int both = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK);  // wakes an opener of either end
        done.wait();
        if (both >= 0)
            ::close(both);
        return false;
    }

    TempFolder temp_;
    fs::path root_, pipe_;
};

TEST_F(SpecialFileTest, EveryOpeningCallRefusesAPipeAtOnce)
{
    const auto stream = [](const char* mode) {
        return [mode] {
            FILE* file = _tfopen("\\DataStorage\\pipe", mode);
            if (file)
                std::fclose(file);
            return file == nullptr;
        };
    };
    const auto create = [](DWORD access, DWORD disposition) {
        return [access, disposition] {
            HANDLE file = CreateFile("\\DataStorage\\PIPE", access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                CloseFileHandle(file);
            return file == INVALID_HANDLE_VALUE;
        };
    };
    struct Case {
        const char* what;
        std::function<bool()> fails;
    };
    const Case cases[] = {
        {"_tfopen rb", stream("rb")},
        {"_tfopen r+b", stream("r+b")},
        {"_tfopen wb", stream("wb")},
        {"_tfopen w+", stream("w+")},
        {"_tfopen ab", stream("ab")},
        {"CreateFile read OPEN_EXISTING", create(GENERIC_READ, OPEN_EXISTING)},
        {"CreateFile write CREATE_ALWAYS", create(GENERIC_WRITE, CREATE_ALWAYS)},
        {"CreateFile read+write OPEN_ALWAYS", create(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS)},
        {"CreateFile write TRUNCATE_EXISTING", create(GENERIC_WRITE, TRUNCATE_EXISTING)},
        {"CopyFile from it", [] { return !CopyFile("\\DataStorage\\pipe", "\\DataStorage\\copy", FALSE); }},
    };
    for (const Case& c : cases) {
        bool failed = false;
        DWORD error = 0;
        ASSERT_TRUE(ReturnsWithoutBlocking([&] {
            SetLastError(0);
            failed = c.fails();
            error = GetLastError();
        })) << c.what << " blocked on the pipe";
        EXPECT_TRUE(failed) << c.what;
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.what;
        const std::vector<std::string> log = TakeDebugLog();
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_NE(log[0].find("\": a named pipe, not a file"), std::string::npos) << log[0];
        EXPECT_TRUE(fs::is_fifo(pipe_)) << c.what << " left the pipe as it was";
    }
    EXPECT_FALSE(fs::exists(root_ / "DataStorage" / "copy"));
}

TEST_F(SpecialFileTest, ASocketIsRefusedToo)
{
    const fs::path socketPath = root_ / "DataStorage" / "sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(_tfopen("\\DataStorage\\sock", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateFile("\\DataStorage\\sock", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    const std::vector<std::string> log = TakeDebugLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("a socket, not a file"), std::string::npos) << log[0];
    ::close(listener);
}

// Calls that never open the entry go on as for a file: a program can remove the pipe, and a
// file saved by a rename (or copied) over it takes its place.
TEST_F(SpecialFileTest, APipeCanBeReplacedOrDeleted)
{
    ASSERT_TRUE(ReturnsWithoutBlocking([] {
        EXPECT_TRUE(CopyFile("\\DataStorage\\SConfig.cfg", "\\DataStorage\\pipe", FALSE));
    }));
    EXPECT_TRUE(fs::is_regular_file(pipe_));
    EXPECT_EQ(ReadHostFile(pipe_), std::string(96, '\x01'));

    ASSERT_EQ(::mkfifo((root_ / "DataStorage" / "second").c_str(), 0666), 0);
    WriteHostFile(root_ / "DataStorage" / "new", "new");
    EXPECT_TRUE(MoveFileEx("\\DataStorage\\new", "\\DataStorage\\second", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadHostFile(root_ / "DataStorage" / "second"), "new");

    ASSERT_EQ(::mkfifo((root_ / "DataStorage" / "third").c_str(), 0666), 0);
    EXPECT_TRUE(DeleteFile("\\DataStorage\\third"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "DataStorage" / "third")));
}

// The host side (the kernel's manifests, the registry file) reads through the same guard.
TEST_F(SpecialFileTest, HostReadsRefuseAPipe)
{
    std::string contents;
    std::string error;
    bool read = true;
    ASSERT_TRUE(ReturnsWithoutBlocking([&] { read = unit::AtomicFile::Read(pipe_, contents, 1024, &error); }));
    EXPECT_FALSE(read);
    EXPECT_NE(error.find("is a named pipe, not a file"), std::string::npos) << error;

    const fs::path link = root_ / "link-to-pipe";
    fs::create_symlink(pipe_, link);
    ASSERT_TRUE(ReturnsWithoutBlocking([&] { read = unit::AtomicFile::Read(link, contents, 1024, &error); }));
    EXPECT_FALSE(read) << "a link is followed to what it names, and that is a pipe";

    const unit::RegularOpen file = unit::RegularFile::Open(root_ / "DataStorage" / "SConfig.cfg", O_RDONLY);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(::fcntl(file.fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor of a file blocks again, as a file's does";
    ::close(file.fd);
    EXPECT_EQ(unit::RegularFile::Open(root_ / "DataStorage", O_RDONLY).error, EISDIR);
}

}  // namespace
