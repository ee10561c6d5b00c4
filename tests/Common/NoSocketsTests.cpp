// The helpers' refusal of sockets, in a child process of the test: each way
// out reaches a real socket the test made when the child is not held, and is
// refused (EPERM, the child running on) once it is; what a helper still needs
// goes on working.
#include "Common/NoSockets.h"

#include "Common/HelperSide.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <linux/landlock.h>
#include <string>
#include <netinet/in.h>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

sockaddr_un namedAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// A socket of `type` bound to `path` (and listening, when a stream); closed with it.
class NamedSocket {
public:
    NamedSocket(const QByteArray& path, int type) : address_(namedAddress(path)) {
        fd_ = ::socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0 &&
              (type != SOCK_STREAM || ::listen(fd_, 4) == 0);
    }
    ~NamedSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    NamedSocket(const NamedSocket&) = delete;
    NamedSocket& operator=(const NamedSocket&) = delete;
    bool ok() const { return ok_; }
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&address_); }
    // Whether anything connected or arrived since the last look.
    bool reached() const {
        bool reached = false;
        for (int taken; (taken = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; reached = true) ::close(taken);
        for (char byte; ::recv(fd_, &byte, 1, MSG_DONTWAIT) >= 0;) reached = true;
        return reached;
    }

private:
    sockaddr_un address_;
    int fd_ = -1;
    bool ok_ = false;
};

// A call made in the child: 0 when it did what it was asked, else its errno.
int outcome(long result) { return result >= 0 ? 0 : errno; }

// A process the child starts to aim at in veskar's stead: its own child, which
// it may trace, take descriptors of and read and write the memory of whatever
// the system's settings (Yama's ptrace_scope 1 lets a process reach only its
// descendants), so that done without the filter such a call succeeds and the
// row shows the filter refusing it. Started before the child enters the
// filter, it is outside the child's bounds as veskar is outside a helper's. It
// has the test's descriptors and a copy of its memory, and ends with the child.
pid_t startRelative() {
    const pid_t parent = ::getpid();
    const pid_t relative = ::fork();
    if (relative == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(0);
        for (;;) ::pause();
    }
    return relative;
}

using Call = std::function<long(pid_t relative)>;

// A thread of the child started before it enters, as a library's may be: the
// calls handed to it run there, one at a time.
class EarlierThread {
public:
    EarlierThread() : thread_([this] { serve(); }) {}
    ~EarlierThread() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        turn_.notify_all();
        thread_.join();
    }
    EarlierThread(const EarlierThread&) = delete;
    EarlierThread& operator=(const EarlierThread&) = delete;

    // What `call` gave on this thread, its errno as it left it there.
    long run(const Call& call, pid_t relative) {
        std::unique_lock lock(mutex_);
        call_ = &call;
        relative_ = relative;
        turn_.notify_all();
        turn_.wait(lock, [this] { return call_ == nullptr; });
        errno = error_;
        return result_;
    }

private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            turn_.wait(lock, [this] { return done_ || call_ != nullptr; });
            if (done_) return;
            result_ = (*call_)(relative_);
            error_ = errno;
            call_ = nullptr;
            turn_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable turn_;
    const Call* call_ = nullptr;
    pid_t relative_ = -1;
    long result_ = 0;
    int error_ = 0;
    bool done_ = false;
    std::thread thread_;
};

// The child's thread started before it entered; only in the child.
EarlierThread* earlierThread = nullptr;

// `call` made on the child's thread started before it entered.
Call fromEarlierThread(Call call) {
    return [call = std::move(call)](pid_t relative) { return earlierThread->run(call, relative); };
}

// Runs `attempts` in a child, held by the filter when `held`, each given the
// child's own child: what each gave, or nothing when the child could not say.
std::vector<int> inChild(bool held, const std::vector<Call>& attempts) {
    int said[2];
    if (::pipe2(said, O_CLOEXEC) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(said[0]);
        std::vector<int> results;
        const pid_t relative = startRelative();
        EarlierThread earlier;
        earlierThread = &earlier;
        if (relative > 0 && (!held || NoSockets::enter() == NoSockets::Outcome::entered))
            for (const auto& attempt : attempts) results.push_back(outcome(attempt(relative)));
        if (relative > 0 && ::kill(relative, SIGKILL) == 0) ::waitpid(relative, nullptr, 0);
        const ssize_t size = ssize_t(results.size() * sizeof(int));
        ::_exit(::write(said[1], results.data(), size_t(size)) == size ? 0 : 1);
    }
    ::close(said[1]);
    std::vector<int> results(attempts.size());
    const ssize_t size = ssize_t(results.size() * sizeof(int));
    const ssize_t got = child > 0 ? ::read(said[0], results.data(), size_t(size)) : -1;
    ::close(said[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (got != size || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return results;
}

// What the system says of reaching another process: Yama's ptrace_scope, when it has Yama.
std::string ptraceScope() {
    QFile scope(QStringLiteral("/proc/sys/kernel/yama/ptrace_scope"));
    if (!scope.open(QIODevice::ReadOnly)) return "no Yama";
    return "Yama's ptrace_scope " + scope.readAll().trimmed().toStdString();
}

#if defined(__x86_64__)
// getpid through the 32-bit entry: its result, or -1 with errno.
long through32BitEntry() {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(20L) : "memory", "rcx", "r8", "r9", "r10", "r11");
    if (result >= 0) return result;
    errno = int(-result);
    return -1;
}

// Whether this kernel has the 32-bit entry at all: without IA32 emulation a
// call through it ends the caller (SIGSEGV), here a throwaway child.
bool kernelHas32BitEntry() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(through32BitEntry() > 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// A message of one datagram sent to `to` with sendmsg (`many`: sendmmsg).
long sendMessageTo(int fd, const sockaddr* to, bool many) {
    char byte = 'x';
    iovec piece{&byte, 1};
    msghdr message{};
    message.msg_name = const_cast<sockaddr*>(to);
    message.msg_namelen = sizeof(sockaddr_un);
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    if (!many) return long(::sendmsg(fd, &message, 0));
    mmsghdr messages{message, 0};
    return long(::sendmmsg(fd, &messages, 1, 0));
}

// A byte the child reads in its own child's memory (a copy of the test's) and writes back unchanged.
char relativesByte = 'x';

// Reads the relative's byte (`write`: writes it back too) through process_vm_readv or _writev.
long relativesMemory(pid_t relative, bool write) {
    char byte = 0;
    iovec here{&byte, 1}, there{&relativesByte, 1};
    if (::process_vm_readv(relative, &here, 1, &there, 1, 0) != 1) return -1;
    if (byte != relativesByte) {
        errno = EIO;
        return -1;
    }
    return write ? long(::process_vm_writev(relative, &here, 1, &there, 1, 0)) : 1L;
}

// Writes the relative's byte back unchanged through /proc/<pid>/mem, which
// the kernel opens only to a process that may trace the other.
long relativesMemoryFile(pid_t relative) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/mem", int(relative));
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    const off_t at = off_t(reinterpret_cast<std::uintptr_t>(&relativesByte));
    const long written = long(::pwrite(fd, &relativesByte, 1, at));
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

// Landlock's version in this kernel, below 1 without it.
long landlockVersion() { return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION); }

// Whether the filter comes with Landlock's bounds on reaching other processes
// here: where the kernel has Landlock, and in sanitizer builds from the
// version that holds every thread at once.
bool landlockKeepsFromOtherProcesses() {
#if defined(VESKAR_ADDRESS_SANITIZER)
    return landlockVersion() >= 8;
#else
    return landlockVersion() >= 1;
#endif
}

TEST(NoSockets, EveryWayOutIsRefusedAndTheRestWorks) {
    ASSERT_GE(::prctl(PR_GET_SECCOMP, 0, 0, 0, 0), 0) << "this kernel has no seccomp";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const NamedSocket stream(QFile::encodeName(folder.filePath(QStringLiteral("bus"))), SOCK_STREAM);
    const NamedSocket datagrams(QFile::encodeName(folder.filePath(QStringLiteral("journal"))), SOCK_DGRAM);
    ASSERT_TRUE(stream.ok() && datagrams.ok());
    // A datagram socket on the loopback: UDP, which Landlock never covered.
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof loopback;
    ASSERT_EQ(::bind(udp, reinterpret_cast<sockaddr*>(&loopback), size), 0);
    ASSERT_EQ(::getsockname(udp, reinterpret_cast<sockaddr*>(&loopback), &size), 0);
    // Sockets the child has from before: unconnected ones, fresh for each run
    // (the unheld one connects and binds them), and a connected pair as a
    // helper is started on.
    int unconnected = -1, unsent = -1;
    const auto freshSockets = [&] {
        for (const int fd : {unconnected, unsent})
            if (fd >= 0) ::close(fd);
        unconnected = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        unsent = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        return unconnected >= 0 && unsent >= 0;
    };
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);

    const sockaddr* loopbackAddress = reinterpret_cast<const sockaddr*>(&loopback);
    const QByteArray bound = QFile::encodeName(folder.filePath(QStringLiteral("bound")));
    enum class Held {
        refused,        // done without the filter (or unknown to this kernel), refused by it
        refusedAnyway,  // and perhaps by the system's settings too (io_uring can be switched off)
        keptOut,        // done without the filter, refused (EACCES) by Landlock's bounds on reaching another process
        works,
    };
    constexpr Held refused = Held::refused, works = Held::works, refusedAnyway = Held::refusedAnyway,
                   keptOut = Held::keptOut;
    struct Attempt {
        const char* what;
        Call call;
        const NamedSocket* reaches;  // the socket it reaches when it is not refused
        Held held;
    };
    std::vector<Attempt> attempts{
        {"a UNIX socket made and connected",
         [&](pid_t) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             return fd < 0 ? -1L : ::connect(fd, stream.address(), sizeof(sockaddr_un));
         },
         &stream, refused},
        {"an inherited socket connected", [&](pid_t) { return long(::connect(unconnected, stream.address(), sizeof(sockaddr_un))); },
         &stream, refused},
        {"a datagram sent to a named socket",
         [&](pid_t) { return long(::sendto(unsent, "x", 1, 0, datagrams.address(), sizeof(sockaddr_un))); }, &datagrams, refused},
        {"a message sent to a named socket", [&](pid_t) { return sendMessageTo(unsent, datagrams.address(), false); },
         &datagrams, refused},
        {"messages sent to a named socket", [&](pid_t) { return sendMessageTo(unsent, datagrams.address(), true); },
         &datagrams, refused},
        {"a datagram pair made", [](pid_t) {
             int ends[2];
             return long(::socketpair(AF_UNIX, SOCK_DGRAM, 0, ends));
         }, nullptr, refused},
        {"a UDP datagram sent",
         [&](pid_t) {
             const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
             return fd < 0 ? -1L : long(::sendto(fd, "x", 1, 0, loopbackAddress, sizeof loopback));
         },
         nullptr, refused},
        {"a socket bound to a name",
         [&](pid_t) {
             const sockaddr_un address = namedAddress(bound);
             return long(::bind(unsent, reinterpret_cast<const sockaddr*>(&address), sizeof address));
         },
         nullptr, refused},
        {"an io_uring set up", [](pid_t) { return long(::syscall(SYS_io_uring_setup, 1, nullptr)); }, nullptr,
         refusedAnyway},
        // The child's own child stands for veskar: its sockets and its memory.
        {"a socket of another process's taken", [&](pid_t relative) {
             const long pidfd = ::syscall(SYS_pidfd_open, relative, 0);
             return pidfd < 0 ? -1L : ::syscall(SYS_pidfd_getfd, pidfd, udp, 0);
         }, nullptr, refused},
        {"another process's memory read", [](pid_t relative) { return relativesMemory(relative, false); }, nullptr,
         refused},
        {"another process's memory written", [](pid_t relative) { return relativesMemory(relative, true); }, nullptr,
         refused},
#if !defined(VESKAR_ADDRESS_SANITIZER)
        // Seized without stopping it; it ends with the child.
        {"another process traced", [](pid_t relative) { return ::ptrace(PTRACE_SEIZE, relative, nullptr, nullptr); },
         nullptr, refused},
#endif
        {"the helper's own socket written", [&](pid_t) { return long(::send(pair[1], "x", 1, 0)); }, nullptr, works},
        {"the helper's own socket read", [&](pid_t) {
             char byte;
             return long(::recv(pair[0], &byte, 1, 0));
         }, nullptr, works},
        {"a file read", [](pid_t) {
             const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
             char bytes[16];
             return fd < 0 ? -1L : long(::read(fd, bytes, sizeof bytes));
         }, nullptr, works},
    };
#if defined(__x86_64__)
    // The x32 entry (socket there), and the 32-bit one (getpid there) where
    // the kernel has it: one without IA32 emulation has nothing to refuse.
    attempts.push_back({"a socket through the x32 entry",
                        [](pid_t) { return ::syscall(SYS_socket | 0x40000000, AF_UNIX, SOCK_STREAM, 0); }, nullptr, refused});
    if (kernelHas32BitEntry())
        attempts.push_back({"a call through the 32-bit entry", [](pid_t) { return through32BitEntry(); }, nullptr, refused});
    else
        std::printf("[   NOTE   ] this kernel has no 32-bit entry (no IA32 emulation): no call through it to refuse\n");
#endif
    if (landlockKeepsFromOtherProcesses())
        attempts.push_back({"another process's memory written through /proc", relativesMemoryFile, nullptr, keptOut});
    else
        std::printf("[   NOTE   ] Landlock's version here (%ld) does not keep a helper from /proc/<pid>/mem\n",
                    landlockVersion());
    // A thread started before entering is held as well: the filter on every
    // thread, Landlock's bounds from the version that can hold them all.
    attempts.push_back({"a UNIX socket made by a thread started before",
                        fromEarlierThread([](pid_t) { return long(::socket(AF_UNIX, SOCK_STREAM, 0)); }), nullptr,
                        refused});
    if (landlockVersion() >= 8)
        attempts.push_back({"another process's memory written through /proc by a thread started before",
                            fromEarlierThread(relativesMemoryFile), nullptr, keptOut});
    else
        std::printf("[   NOTE   ] Landlock's version here (%ld) holds no thread started before entering\n",
                    landlockVersion());
    std::vector<Call> calls;
    for (const Attempt& attempt : attempts) calls.push_back(attempt.call);

    ASSERT_TRUE(freshSockets());
    const std::vector<int> unheld = inChild(false, calls);
    ASSERT_EQ(unheld.size(), attempts.size());
    EXPECT_TRUE(stream.reached()) << "a child not held reaches the named socket";
    EXPECT_TRUE(datagrams.reached());
    char byte;
    EXPECT_EQ(::recv(udp, &byte, 1, MSG_DONTWAIT), 1) << "a child not held reaches the loopback";
    ASSERT_TRUE(freshSockets());
    const std::vector<int> held = inChild(true, calls);
    ASSERT_EQ(held.size(), attempts.size()) << "the child could not enter the filter or ended";
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(attempts[i].what);
        if (attempts[i].held != Held::refusedAnyway) {
            EXPECT_TRUE(unheld[i] == 0 || unheld[i] == ENOSYS)
                << "without the filter it gave " << std::strerror(unheld[i])
                << ", so this row would pass with the filter broken. The rows aimed at another process need a system"
                   " that lets a process reach its own child (Yama's ptrace_scope 0 or 1, or CAP_SYS_PTRACE); here: "
                << ptraceScope();
        }
        const int expected = attempts[i].held == works ? 0 : attempts[i].held == keptOut ? EACCES : EPERM;
        EXPECT_EQ(held[i], expected) << std::strerror(held[i]);
        if (attempts[i].reaches) {
            EXPECT_FALSE(attempts[i].reaches->reached());
        }
    }
    EXPECT_EQ(::recv(udp, &byte, 1, MSG_DONTWAIT), -1) << "a held child reached the loopback";
    for (const int fd : {udp, unconnected, unsent, pair[0], pair[1]}) ::close(fd);
}

}  // namespace
