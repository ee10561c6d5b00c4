// The helper programs end once the program that started them is gone (quit,
// crashed or killed), even while their input stays open: a helper busy in a
// library that never returns from a hostile file reads no input, so its
// closed socket alone would never end it. And they serve held by the kernel
// from making or reaching any socket, entered before they start a thread of
// their own; where the kernel cannot hold them, they say so, and where it
// could and did not, they end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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
    HelperStart(const QByteArray& program, int theirs) : program_(program), theirs_(theirs) {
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

    const QByteArray& program() const { return program_; }
    int theirs() const { return theirs_; }

private:
    QByteArray program_;
    int theirs_;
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
        // One filter more than the test's own: the test may itself run under
        // filters of its container or service manager, which the helper inherits.
        EXPECT_EQ(statusOf(helper, "Seccomp").toStdString(), "2") << "the helper serves without the filter";
        EXPECT_EQ(statusOf(helper, "Seccomp_filters").toInt(), statusOf(::getpid(), "Seccomp_filters").toInt() + 1)
            << "the helper serves without a filter of its own";
        EXPECT_EQ(statusOf(helper, "NoNewPrivs").toStdString(), "1");
        ::kill(helper, SIGKILL);
        ::waitpid(helper, nullptr, 0);
    });
}

// The threads of process `pid` now.
int threadsOf(pid_t pid) {
    return int(QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The environment a helper is traced in: the test's, with the sanitizer's
// memory watch (a thread of its own from before main) switched off, so that
// every thread but the first is one the helper started.
std::vector<QByteArray> tracedEnvironment() {
    std::vector<QByteArray> environment;
    QByteArray sanitizer = "ASAN_OPTIONS=";
    for (char** variable = environ; *variable; ++variable) {
        const QByteArray entry(*variable);
        if (entry.startsWith(sanitizer)) sanitizer = entry + ':';
        else environment.push_back(entry);
    }
    environment.push_back(sanitizer + "hard_rss_limit_mb=0");
    return environment;
}

// How many threads the helper `program` has when it first asks the kernel to
// hold it (Landlock's restrict_self or a seccomp filter), traced from its
// start on the socket `theirs`; -1 when it never asks.
int threadsOnEntering(const QByteArray& program, int theirs) {
    std::vector<QByteArray> environment = tracedEnvironment();
    std::vector<char*> envp;
    for (QByteArray& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    const pid_t helper = ::fork();
    if (helper == 0) {
        if (::dup2(theirs, STDIN_FILENO) < 0 || ::dup2(theirs, STDOUT_FILENO) < 0 ||
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(126);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    if (helper < 0) return -1;
    int status = 0;
    int threads = -1;
    // Stopped at its first program's start; from there on, at each call it makes.
    if (::waitpid(helper, &status, 0) == helper && WIFSTOPPED(status) &&
        ::ptrace(PTRACE_SETOPTIONS, helper, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0) {
        int signal = 0;
        while (::ptrace(PTRACE_SYSCALL, helper, nullptr, signal) == 0 && ::waitpid(helper, &status, 0) == helper &&
               WIFSTOPPED(status)) {
            signal = 0;
            const int stop = WSTOPSIG(status);
            if (stop != (SIGTRAP | 0x80)) {
                if (stop != SIGTRAP) signal = stop;  // its own; a SIGTRAP is the start of a program it runs (again)
                continue;
            }
            __ptrace_syscall_info call{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, helper, reinterpret_cast<void*>(sizeof call), &call) > 0 &&
                call.op == PTRACE_SYSCALL_INFO_ENTRY &&
                (call.entry.nr == SYS_landlock_restrict_self || call.entry.nr == SYS_seccomp)) {
                threads = threadsOf(helper);
                break;
            }
        }
    }
    ::kill(helper, SIGKILL);
    ::waitpid(helper, nullptr, 0);
    return threads;
}

TEST(HelperPrograms, EnterTheirBoundsBeforeStartingAThread) {
    // Before Landlock's eighth version its bounds hold only the thread that
    // enters them and those it starts from then on: a thread of the helper's
    // from before (its parent watch, a library's) would stay outside them.
    forEachHelper([](const HelperStart& start, int) { EXPECT_EQ(threadsOnEntering(start.program(), start.theirs()), 1); });
}

// A kernel as the helper sees it from under a filter of the test's: the call
// `call` (when its first argument is `first`, if given) fails with `error`.
struct KernelWithout {
    const char* what;
    const char* helper;  // where the test finds the helper program
    long call;
    long first;  // -1: any first argument
    int error;
    const char* said;  // what the helper says on its standard error
    bool serves;
};

std::vector<sock_filter> hiding(const KernelWithout& kernel) {
    const std::uint32_t first = std::uint32_t(offsetof(seccomp_data, args)) +
                                (std::endian::native == std::endian::little ? 0 : 4);
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(kernel.call), 0,
                                             std::uint8_t(kernel.first < 0 ? 1 : 3))};
    if (kernel.first >= 0) {
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, first));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(kernel.first), 0, 1));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | std::uint32_t(kernel.error)));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return filter;
}

TEST(HelperPrograms, SayWhatTheKernelCannotHoldThemToAndEndWhereItFailed) {
    ASSERT_GE(::prctl(PR_GET_SECCOMP, 0, 0, 0, 0), 0) << "this kernel has no seccomp";
    std::vector<KernelWithout> kernels{
        {"no seccomp", "VESKAR_DOCUMENT_READER", SYS_prctl, PR_GET_SECCOMP, EINVAL,
         "veskar-document-reader: this kernel has no seccomp filters: sockets are not refused", true},
        {"no Landlock", "VESKAR_DOCUMENT_READER", SYS_landlock_create_ruleset, -1, ENOSYS,
         "veskar-document-reader: this kernel has no Landlock: what it reads is not bounded", true},
        {"a seccomp that takes no filter", "VESKAR_DOCUMENT_READER", SYS_seccomp, -1, EINVAL,
         "veskar-document-reader: the kernel's refusal of sockets could not be set (Invalid argument)", false},
    };
    // The media reader's only Landlock bounds are those on other processes,
    // which sanitizer builds set from Landlock's eighth version.
    const long landlock = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
#if defined(VESKAR_ADDRESS_SANITIZER)
    const bool mediaReaderBounded = landlock >= 8;
#else
    const bool mediaReaderBounded = landlock >= 1;
#endif
    if (mediaReaderBounded)
        kernels.push_back({"a Landlock nesting no more domains (under an outside sandbox)", "VESKAR_MEDIA_READER",
                           SYS_landlock_restrict_self, -1, E2BIG,
                           "veskar-media-reader: the kernel's Landlock bounds on reaching other processes could not "
                           "be set (Argument list too long)",
                           false});
    else
        std::printf("[   NOTE   ] Landlock's version here (%ld) sets no bounds on the media reader\n", landlock);
    for (const KernelWithout& kernel : kernels) {
        SCOPED_TRACE(kernel.what);
        const QByteArray program = qgetenv(kernel.helper);
        ASSERT_FALSE(program.isEmpty());
        int ends[2], errors[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        std::vector<sock_filter> filter = hiding(kernel);
        const sock_fprog fprog{static_cast<unsigned short>(filter.size()), filter.data()};
        char* argv[] = {const_cast<char*>(program.constData()), nullptr};
        const pid_t helper = ::fork();
        if (helper == 0) {
            if (::dup2(ends[1], STDIN_FILENO) < 0 || ::dup2(ends[1], STDOUT_FILENO) < 0 ||
                ::dup2(errors[1], STDERR_FILENO) < 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &fprog) != 0)
                ::_exit(126);
            ::execve(argv[0], argv, environ);
            ::_exit(127);
        }
        ::close(ends[1]);
        ::close(errors[1]);
        ASSERT_GT(helper, 0);
        EXPECT_EQ(saysReady(ends[0], 60'000), kernel.serves);
        if (kernel.serves) ::kill(helper, SIGKILL);
        int status = 0;
        ::waitpid(helper, &status, 0);
        if (!kernel.serves) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        }
        QFile said;
        ASSERT_TRUE(said.open(errors[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_TRUE(said.readAll().contains(kernel.said));
        ::close(ends[0]);
    }
}

}  // namespace
