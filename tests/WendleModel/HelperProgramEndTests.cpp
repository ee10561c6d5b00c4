// The helper programs end once the program that started them is gone (quit,
// crashed or killed), even while their input stays open: a helper busy in a
// library that never returns from a hostile file reads no input, so its
// closed socket alone would never end it. And they serve held by the kernel
// from making or reaching any socket.
#include <QByteArray>
#include <QFile>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Whether the helper's first line, read from `fd` within `ms`, is a ready
// line. Runs in a forked child too: it allocates nothing.
bool saysReady(int fd, int ms) {
    constexpr char ready[] = "{\"ready\":";
    char line[256];
    std::size_t got = 0;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000 > ms) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        if (::read(fd, line + got, 1) != 1) return false;
        if (line[got] == '\n') return got >= sizeof ready - 1 && std::memcmp(line, ready, sizeof ready - 1) == 0;
        if (++got == sizeof line) return false;
    }
}

// How a helper program is started: `program`, its input and output the socket
// `theirs`. Made before any fork: starting it allocates nothing.
class HelperStart {
public:
    HelperStart(const QByteArray& program, int theirs) : program_(program) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, theirs, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, theirs, STDOUT_FILENO);
    }
    ~HelperStart() { posix_spawn_file_actions_destroy(&actions_); }
    HelperStart(const HelperStart&) = delete;
    HelperStart& operator=(const HelperStart&) = delete;
    // The helper's process id, or -1.
    pid_t start() const {
        char* argv[] = {const_cast<char*>(program_.constData()), nullptr};
        pid_t helper = -1;
        return ::posix_spawn(&helper, argv[0], &actions_, nullptr, argv, environ) == 0 ? helper : -1;
    }

private:
    QByteArray program_;
    posix_spawn_file_actions_t actions_;
};

// Starts the helper from a process of its own; that process ends once the
// helper says it is ready on `ours`, which this test keeps open. The helper's
// process id, or -1.
pid_t orphanedHelper(const HelperStart& helperStart, int ours) {
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) return -1;
    const pid_t parent = ::fork();
    if (parent == 0) {
        pid_t helper = helperStart.start();
        if (helper > 0 && !saysReady(ours, 60'000)) helper = -1;
        (void)!::write(told[1], &helper, sizeof helper);
        ::_exit(0);
    }
    ::close(told[1]);
    pid_t helper = -1;
    if (parent < 0 || ::read(told[0], &helper, sizeof helper) != sizeof helper) helper = -1;
    ::close(told[0]);
    if (parent > 0) ::waitpid(parent, nullptr, 0);
    return helper;
}

// Runs `test` on each helper program, with its start on a socket whose other end is `ours`.
void forEachHelper(const std::function<void(const HelperStart& start, int ours)>& test) {
    for (const char* variable : {"VESKAR_MEDIA_READER", "VESKAR_DOCUMENT_READER", "VESKAR_PICTURE_WORDS"}) {
        SCOPED_TRACE(variable);
        const QByteArray program = qgetenv(variable);
        ASSERT_FALSE(program.isEmpty());
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        {
            const HelperStart start(program, ends[1]);
            test(start, ends[0]);
        }
        ::close(ends[1]);
        ::close(ends[0]);
    }
}

TEST(HelperPrograms, EndOnceTheirProgramIsGone) {
    // The orphaned helpers come to this test, which can then see them end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct Reaper {
        ~Reaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    } reaper;
    forEachHelper([](const HelperStart& start, int ours) {
        // Ready, its libraries loaded: from now on it waits for a request on an input this test keeps open.
        const pid_t helper = orphanedHelper(start, ours);
        ASSERT_GT(helper, 0) << "the helper started";
        int status = 0;
        pid_t ended = 0;
        QElapsedTimer clock;
        clock.start();
        while ((ended = ::waitpid(helper, &status, WNOHANG)) == 0 && clock.elapsed() < 10'000) {
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 20);
        }
        EXPECT_EQ(ended, helper) << "the helper outlived its program";
        if (ended != helper) {
            ::kill(helper, SIGKILL);
            ::waitpid(helper, nullptr, 0);
        }
    });
}

// The value of `field` in the kernel's status of process `pid`, or empty.
QByteArray statusOf(pid_t pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed();
    return {};
}

TEST(HelperPrograms, ServeUnderTheSocketFilter) {
    ASSERT_GE(::prctl(PR_GET_SECCOMP, 0, 0, 0, 0), 0) << "this kernel has no seccomp";
    forEachHelper([](const HelperStart& start, int ours) {
        const pid_t helper = start.start();
        ASSERT_GT(helper, 0) << "the helper started";
        // Ready: set up, and serving requests from now on.
        EXPECT_TRUE(saysReady(ours, 60'000));
        EXPECT_EQ(statusOf(helper, "Seccomp").toStdString(), "2") << "the helper serves without the filter";
        EXPECT_EQ(statusOf(helper, "NoNewPrivs").toStdString(), "1");
        ::kill(helper, SIGKILL);
        ::waitpid(helper, nullptr, 0);
    });
}

}  // namespace
