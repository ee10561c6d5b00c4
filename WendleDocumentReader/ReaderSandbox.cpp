#include "WendleDocumentReader/ReaderSandbox.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ReaderSandbox {

namespace {

// The rights over files each version of Landlock knows: every one is
// refused unless a rule below gives it.
std::uint64_t handledRights(long version) {
    std::uint64_t rights = (1ULL << 13) - 1;  // executing, reading, writing, making and removing
    if (version >= 2) rights |= 1ULL << 13;   // linking or renaming across folders
    if (version >= 3) rights |= 1ULL << 14;   // truncating
    if (version >= 5) rights |= 1ULL << 15;   // device controls
    return rights;
}

// The ruleset as later kernels take it: TCP from version 4, the scopes (abstract
// UNIX sockets, signals) from version 6. An older kernel takes the longer form
// as long as what it does not know is zero.
struct Ruleset {
    std::uint64_t files = 0;
    std::uint64_t network = 0;
    std::uint64_t scopes = 0;
};
constexpr std::uint64_t kTcpBindAndConnect = (1ULL << 0) | (1ULL << 1);
constexpr std::uint64_t kAbstractSocketsAndSignals = (1ULL << 0) | (1ULL << 1);

Ruleset rulesetFor(long version) {
    Ruleset ruleset;
    ruleset.files = handledRights(version);
    // No rule gives any of these: no TCP port is bound or reached, no abstract
    // socket (the X server's, a session bus's) is reached and no process
    // outside the bounds is signalled.
    if (version >= 4) ruleset.network = kTcpBindAndConnect;
    if (version >= 6) ruleset.scopes = kAbstractSocketsAndSignals;
    return ruleset;
}

constexpr std::uint64_t kRead = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t kList = LANDLOCK_ACCESS_FS_READ_DIR;
constexpr std::uint64_t kRun = LANDLOCK_ACCESS_FS_EXECUTE;
constexpr std::uint64_t kWrite = LANDLOCK_ACCESS_FS_WRITE_FILE;

// Gives `rights` beneath `path` (or on the file itself); a path that is not there is passed over.
bool allow(int ruleset, const char* path, std::uint64_t rights) {
    const int fd = ::open(path, O_PATH | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR || errno == EACCES;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    const bool added = ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    ::close(fd);
    return added;
}

}  // namespace

Outcome enter(const QByteArray& program) {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1) return Outcome::unavailable;
    const Ruleset attributes = rulesetFor(version);
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) return Outcome::failed;
    const struct {
        const char* path;
        std::uint64_t rights;
    } rules[] = {
        {"/usr", kRead | kList | kRun},  // programs, libraries, fonts, Poppler's and antiword's data
        {"/etc/ld.so.cache", kRead},
        {"/etc/locale.alias", kRead},
        {"/etc/fonts", kRead | kList},
        {"/var/cache/fontconfig", kRead | kList},
        {"/proc", kRead | kList},  // the process's own facts (another's guarded by the kernel's bounds too)
        {"/dev/null", kRead | kWrite},
        {"/dev/urandom", kRead},
    };
    bool ok = true;
    for (const auto& rule : rules) ok = ok && allow(ruleset, rule.path, rule.rights);
    if (ok && !program.isEmpty()) ok = allow(ruleset, program.constData(), kRead | kRun);
    ok = ok && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    ok = ok && ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return ok ? Outcome::entered : Outcome::failed;
}

}  // namespace ReaderSandbox
