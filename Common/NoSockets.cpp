#include "Common/NoSockets.h"

#include "Common/HelperSide.h"

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace NoSockets {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
// The x32 entry shares the architecture's mark and sets this bit in the call's number.
constexpr std::uint32_t kX32Calls = 0x40000000;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0;  // not known here: no filter
#endif

constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;

// The calls refused whatever their arguments. Making no socket, the helper has
// only the one it was started on, already connected: connecting, binding,
// listening and accepting are refused all the same. A socket pair is refused
// too, since a datagram one sends to any named socket given with the message;
// so are sendmsg and sendmmsg, which carry an address in the message (the
// helpers answer with write()). io_uring makes and connects sockets without
// these calls. Another process of the user's holds sockets (veskar's own, its
// session bus): taking a descriptor of another process (pidfd_getfd), reading
// or writing its memory and tracing it are refused too.
constexpr long kRefused[] = {
    SYS_socket, SYS_socketpair, SYS_connect, SYS_bind, SYS_listen, SYS_accept, SYS_accept4,
    SYS_sendmsg, SYS_sendmmsg,
    SYS_io_uring_setup, SYS_io_uring_enter, SYS_io_uring_register,
    SYS_pidfd_getfd, SYS_process_vm_readv, SYS_process_vm_writev,
#if !defined(VESKAR_ADDRESS_SANITIZER)
    // Left open in sanitizer builds: LeakSanitizer's check at exit runs a
    // tracer task that attaches to the helper's own threads with ptrace, and
    // the filter cannot tell those from another process. There a helper taken
    // over can still trace veskar and the user's other processes.
    SYS_ptrace,
#endif
};

sock_filter load(std::uint32_t offset) { return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset); }
sock_filter answer(std::uint32_t action) { return BPF_STMT(BPF_RET | BPF_K, action); }
// Goes on `skipIfSo` or `skipIfNot` instructions past the next, by whether the loaded word is `value`.
sock_filter ifEqual(std::uint32_t value, std::uint8_t skipIfSo, std::uint8_t skipIfNot) {
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, skipIfSo, skipIfNot);
}

// The two halves of a call's argument `index` as the filter loads them (this
// machine's byte order).
std::uint32_t argumentLow(int index) {
    const std::uint32_t at = std::uint32_t(offsetof(seccomp_data, args) + sizeof(std::uint64_t) * std::size_t(index));
    return std::endian::native == std::endian::little ? at : at + 4;
}
std::uint32_t argumentHigh(int index) { return argumentLow(index) ^ 4; }

std::vector<sock_filter> program() {
    std::vector<sock_filter> filter{
        load(offsetof(seccomp_data, arch)),
        ifEqual(kArchitecture, 1, 0),
        answer(kRefuse),  // another architecture's entry: its numbers mean other calls
        load(offsetof(seccomp_data, nr)),
    };
#if defined(__x86_64__)
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kX32Calls, 0, 1));
    filter.push_back(answer(kRefuse));
#endif
    for (const long call : kRefused) {
        filter.push_back(ifEqual(std::uint32_t(call), 0, 1));
        filter.push_back(answer(kRefuse));
    }
    // sendto with an address (its fifth argument) is refused; without one it
    // is a write to the socket the helper was started on.
    constexpr int kAddress = 4;
    filter.insert(filter.end(), {
        ifEqual(std::uint32_t(SYS_sendto), 0, 5),
        load(argumentLow(kAddress)),
        ifEqual(0, 0, 2),
        load(argumentHigh(kAddress)),
        ifEqual(0, 1, 0),
        answer(kRefuse),
        answer(kAllow),
    });
    return filter;
}

// Landlock's version whose restrict_self takes kEveryThread: the bounds then
// hold the threads the process started before too, as the filter's TSYNC does.
constexpr long kLandlockForEveryThread = 8;
constexpr std::uint32_t kEveryThread = 1U << 3;

// Keeps the process from what the kernel grants only a process that may trace
// another: another's memory through /proc/<pid>/mem (an open the filter cannot
// tell by its path), and its descriptors and its memory through the calls the
// filter refuses. Landlock refuses all of these towards every process outside
// its bounds, whatever the ruleset. Every Landlock domain also refuses linking
// or renaming a file into another folder (EXDEV: no folder is granted that
// here) and mounting, unmounting or changing the root (EPERM); this ruleset
// adds only making block devices (EACCES), which a helper has no right to
// anyway. The helpers mount nothing and rename only within a folder (the
// media reader's web copy is written beside its destination under a hidden
// name). True when held or when the kernel has no Landlock; false (errno says
// why) when it has one but the bounds could not be set.
bool keepFromOtherProcesses() {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1) return true;
#if defined(VESKAR_ADDRESS_SANITIZER)
    // The leak check's tracer comes from the thread that exits and must attach
    // to every other thread: bounds on this thread alone would keep it out of
    // the ones started before.
    if (version < kLandlockForEveryThread) return true;
#endif
    landlock_ruleset_attr ruleset{};
    ruleset.handled_access_fs = LANDLOCK_ACCESS_FS_MAKE_BLOCK;
    const int fd = int(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
    if (fd < 0) return false;
    // Before its eighth version Landlock holds only the calling thread and
    // those it starts from now on.
    const std::uint32_t flags = version >= kLandlockForEveryThread ? kEveryThread : 0;
    const bool held = ::syscall(SYS_landlock_restrict_self, fd, flags) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return held;
}

}  // namespace

Outcome enter() {
    // Without seccomp at all, asking which mode this process is in fails.
    if (kArchitecture == 0 || ::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0) return Outcome::unavailable;
    std::vector<sock_filter> filter = program();
    const sock_fprog fprog{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Outcome::failed;
    // Refused when the process is already in as many Landlock domains as the
    // kernel nests (E2BIG), as under an outside sandbox of many layers.
    if (!keepFromOtherProcesses()) return Outcome::boundsFailed;
    // Every thread of the process, the ones a library or the sanitizer started before too.
    const long set = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &fprog);
    if (set == 0) return Outcome::entered;
    if (set > 0) errno = ESRCH;  // the thread named could not be held to it
    return errno == ENOSYS ? Outcome::unavailable : Outcome::failed;
}

bool enterForHelper(const char* name) {
    const char* part = "the kernel's refusal of sockets";
    switch (enter()) {
    case Outcome::entered:
        return true;
    case Outcome::unavailable:
        std::fprintf(stderr, "%s: this kernel has no seccomp filters: sockets are not refused\n", name);
        return true;
    case Outcome::boundsFailed:
        part = "the kernel's Landlock bounds on reaching other processes";
        break;
    case Outcome::failed:
        break;
    }
    const int error = errno;
    std::fprintf(stderr, "%s: %s could not be set (%s)\n", name, part, std::strerror(error));
    return false;
}

}  // namespace NoSockets
