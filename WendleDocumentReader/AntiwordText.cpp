#include "WendleDocumentReader/AntiwordText.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace AntiwordText {

namespace {

// Ends the program's whole process group and reaps it.
int endAntiword(pid_t pid, bool kill) {
    if (kill) ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

QString program() {
    const QByteArray given = qgetenv("VESKAR_ANTIWORD");
    return given.isEmpty() ? QStringLiteral("/usr/bin/antiword") : QFile::decodeName(given);
}

std::optional<QString> read(const QByteArray& document) {
    const QByteArray exe = QFile::encodeName(program());
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;

    // The document reaches antiword as a file of memory of its own, on the
    // descriptor kDocumentFd: this helper reads no file by its name, and
    // antiword no other than that one. UTF-8 out, whatever the locale.
    constexpr int kDocumentFd = 3;
    const char* argv[] = {exe.constData(), "-m", "UTF-8.txt", "/proc/self/fd/3", nullptr};
    const pid_t reader = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only system calls between here and exec. A group of its own, so that
        // ending it ends what it started; killed with this reader should the
        // reader itself be ended (its time limit, a request given up, quitting),
        // so a document that hangs antiword never outlives the reader.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != reader) ::_exit(127);
        const int nothingIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int nothingOut = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nothingIn < 0 || nothingOut < 0 || ::dup2(nothingIn, STDIN_FILENO) < 0 ||
            ::dup2(pipe[1], STDOUT_FILENO) < 0 || ::dup2(nothingOut, STDERR_FILENO) < 0)
            ::_exit(127);
        // The reader writes no file; this one, in memory, only for as long as it is written.
        const int memory = ::memfd_create("document", 0);
        rlimit size{};
        if (memory < 0 || ::getrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(127);
        const rlim_t before = size.rlim_cur;
        size.rlim_cur = std::min<rlim_t>(rlim_t(document.size()) + 1, size.rlim_max);
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(127);
        for (qsizetype written = 0; written < document.size();) {
            const ssize_t n = ::write(memory, document.constData() + written, std::size_t(document.size() - written));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(127);
            written += n;
        }
        size.rlim_cur = before;
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0 || ::lseek(memory, 0, SEEK_SET) != 0) ::_exit(127);
        if (::dup2(memory, kDocumentFd) != kDocumentFd) ::_exit(127);
        ::execve(exe.constData(), const_cast<char**>(argv), environ);
        ::_exit(127);
    }
    ::close(pipe[1]);
    if (pid > 0) ::setpgid(pid, pid);  // its group is there before it can be ended
    if (pid < 0) {
        ::close(pipe[0]);
        return std::nullopt;
    }

    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    bool late = false;
    bool full = false;
    for (;;) {
        const qint64 left = qint64(kTimeLimitSeconds) * 1000 - clock.elapsed();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd p{pipe[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[64 * 1024];
        const ssize_t n = ::read(pipe[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(chunk, qsizetype(std::min<qint64>(n, kLongestOutput - out.size())));
        if (out.size() >= kLongestOutput) {
            full = true;
            break;
        }
    }
    ::close(pipe[0]);
    const int status = endAntiword(pid, late || full);
    if (late) return std::nullopt;
    if (!full && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) return std::nullopt;
    QString text = QString::fromUtf8(out);
    if (full && text.endsWith(QChar::ReplacementCharacter)) text.chop(1);  // a character cut in two
    while (text.endsWith(u'\n')) text.chop(1);
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
}

}  // namespace AntiwordText
