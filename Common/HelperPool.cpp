#include "Common/HelperPool.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting request asks whether to give up.
constexpr int kAbandonCheckMs = 20;
// A raw piece longer than this is no answer.
constexpr qsizetype kLongestPiece = 1 << 20;
// The most read from a helper at once, and the socket's room asked for.
constexpr qsizetype kReadChunk = 64 * 1024;
constexpr int kSocketRoom = 4 << 20;

// The size of the raw piece whose line "=<n>" is the line of `pending` up to
// `newline`; none when that is another line.
std::optional<qsizetype> helperRawPieceSize(const QByteArray& pending, qsizetype newline) {
    if (newline < 2 || newline > 11 || pending[0] != '=') return std::nullopt;
    qsizetype n = 0;
    for (qsizetype i = 1; i < newline; ++i) {
        if (pending[i] < '0' || pending[i] > '9') return std::nullopt;
        n = n * 10 + (pending[i] - '0');
    }
    return n;
}

QString describeStatus(int status) {
    if (WIFSIGNALED(status)) return QStringLiteral("signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status)) return QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    return QStringLiteral("status %1").arg(status);
}

}  // namespace

struct HelperPool::Helper {
    pid_t pid = -1;
    int fd = -1;
    bool ready = false;  // it said so
    QByteArray pending;  // bytes read after the last line
};

QString HelperPool::besideProgram(const char* variable, const QString& name) {
    const QByteArray given = qgetenv(variable);
    if (!given.isEmpty()) return QFile::decodeName(given);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + u'/' + name;
}

HelperPool::HelperPool(QString program, QByteArray readyLine, double timeLimitSeconds, int most,
                       qsizetype longestAnswer)
    : program_(std::move(program)), readyLine_(std::move(readyLine)), timeLimit_(timeLimitSeconds),
      most_(std::max(most, 1)), longestAnswer_(longestAnswer) {
    if (readyLine_.endsWith('\n')) readyLine_.chop(1);
}

HelperPool::~HelperPool() {
    std::vector<std::unique_ptr<Helper>> helpers;
    {
        std::lock_guard l(lock_);
        helpers.swap(idle_);
    }
    for (auto& h : helpers) end(std::move(h), true);
}

int HelperPool::started() const {
    std::lock_guard l(lock_);
    return started_;
}

std::unique_ptr<HelperPool::Helper> HelperPool::take(const std::function<bool()>& abandon, Reply& refusal) {
    // While every helper is busy the caller may give up too, asked as in a request.
    for (;;) {
        {
            std::unique_lock l(lock_);
            const auto free = [&] { return !idle_.empty() || running_ < most_; };
            if (abandon) freed_.wait_for(l, std::chrono::milliseconds(kAbandonCheckMs), free);
            else freed_.wait(l, free);
            if (!idle_.empty()) {
                auto h = std::move(idle_.back());
                idle_.pop_back();
                return h;
            }
            if (running_ < most_) {
                ++running_;
                break;
            }
        }
        if (abandon()) {
            refusal.outcome = Outcome::abandoned;
            return nullptr;
        }
    }
    auto h = start(refusal);
    if (!h) release();
    return h;
}

std::nullptr_t HelperPool::refuse(Reply& refusal, int error) {
    refusal.detail = QString::fromLocal8Bit(std::strerror(error));
    std::lock_guard l(lock_);
    refusal.firstRefusal = !refusedOnce_;
    refusedOnce_ = true;
    return nullptr;
}

std::unique_ptr<HelperPool::Helper> HelperPool::start(Reply& refusal) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return refuse(refusal, errno);
    // Room for a large answer in flight (a drawn page), as far as the system allows.
    const int room = kSocketRoom;
    ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    ::setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    const QByteArray program = QFile::encodeName(program_);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The helper's input and output are its end of the socket (dup2 clears close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // Its standard error is the program's; no other descriptor of the
    // program's goes with it, those opened without close-on-exec included.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // No blocked signals, and none of those a caller may ignore stays ignored.
    sigset_t none, usual;
    sigemptyset(&none);
    sigemptyset(&usual);
    for (const int signal : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGCHLD, SIGALRM}) sigaddset(&usual, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        return refuse(refusal, error);
    }
    auto h = std::make_unique<Helper>();
    h->pid = pid;
    h->fd = ends[0];
    std::lock_guard l(lock_);
    ++started_;
    return h;
}

bool HelperPool::outOfStep(const Helper& helper) {
    if (!helper.pending.isEmpty()) return true;
    pollfd p{helper.fd, POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
}

void HelperPool::giveBack(std::unique_ptr<Helper> helper) {
    std::lock_guard l(lock_);
    idle_.push_back(std::move(helper));
    freed_.notify_one();
}

int HelperPool::reap(std::unique_ptr<Helper> helper, bool kill) {
    ::close(helper->fd);
    int status = 0;
    if (!kill) {
        // Its socket closed as it ended; give it a moment to be gone before killing it.
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (!kill) {
            const pid_t done = ::waitpid(helper->pid, &status, WNOHANG);
            if (done == helper->pid || (done < 0 && errno != EINTR)) break;
            if (Clock::now() >= until) kill = true;
            else ::usleep(2000);
        }
    }
    if (kill) {
        ::kill(helper->pid, SIGKILL);
        while (::waitpid(helper->pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return status;
}

void HelperPool::release() {
    std::lock_guard l(lock_);
    --running_;
    freed_.notify_one();
}

int HelperPool::end(std::unique_ptr<Helper> helper, bool kill) {
    const int status = reap(std::move(helper), kill);
    release();
    return status;
}

std::unique_ptr<HelperPool::Helper> HelperPool::replace(std::unique_ptr<Helper> helper, Reply& refusal) {
    reap(std::move(helper), true);
    auto fresh = start(refusal);
    if (!fresh) release();
    return fresh;
}

HelperPool::Wait HelperPool::nextLine(Helper& h, double seconds, const std::function<bool()>& abandon,
                                      QByteArray& line) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    qsizetype scanned = 0;  // what of `pending` holds no line feed: a long line is searched once
    qsizetype rawStart = 0, rawEnd = 0;  // a raw piece's bytes in `pending`, once its line is in
    for (;;) {
        if (rawEnd == 0) {
            if (const qsizetype newline = h.pending.indexOf('\n', scanned); newline >= 0) {
                const std::optional<qsizetype> raw = helperRawPieceSize(h.pending, newline);
                if (!raw) {
                    // One past the longest is no answer, even when its end came with its last bytes.
                    if (newline > longestAnswer_) return Wait::tooMuch;
                    line = h.pending.left(newline);
                    h.pending.remove(0, newline + 1);
                    return Wait::line;
                }
                if (*raw > kLongestPiece) return Wait::tooMuch;
                rawStart = newline + 1;
                rawEnd = rawStart + *raw;
            }
        }
        if (rawEnd > 0 && h.pending.size() >= rawEnd) {
            QByteArray piece(1 + rawEnd - rawStart, Qt::Uninitialized);
            piece[0] = '=';
            std::memcpy(piece.data() + 1, h.pending.constData() + rawStart, std::size_t(rawEnd - rawStart));
            line = std::move(piece);
            h.pending.remove(0, rawEnd);
            return Wait::line;
        }
        if (abandon && abandon()) return Wait::abandoned;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (rawEnd == 0 && h.pending.size() > longestAnswer_) return Wait::tooMuch;
        if (left <= 0) return Wait::late;
        pollfd p{h.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<long long>(left, kAbandonCheckMs)));
        if (ready < 0 && errno != EINTR) return Wait::ended;
        if (ready <= 0) continue;
        // Read straight into `pending`: a raw piece as far as its end, else a chunk.
        scanned = h.pending.size();
        const qsizetype chunk = std::max<qsizetype>(rawEnd - scanned, kReadChunk);
        h.pending.resize(scanned + chunk);
        const ssize_t n = ::recv(h.fd, h.pending.data() + scanned, size_t(chunk), 0);
        h.pending.resize(scanned + std::max<ssize_t>(n, 0));
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return Wait::ended;  // its end closed
    }
}

std::unique_ptr<HelperPool::Helper> HelperPool::awaitReady(std::unique_ptr<Helper> h, const std::function<bool()>& abandon,
                                                     Reply& refusal) {
    if (!h || h->ready) return h;
    QByteArray line;
    const Wait wait = nextLine(*h, startLimitSeconds, abandon, line);
    if (wait == Wait::abandoned) {
        end(std::move(h), true);
        refusal.outcome = Outcome::abandoned;
        return nullptr;
    }
    if (wait != Wait::line || line != readyLine_) {
        const int status = end(std::move(h), wait != Wait::ended);
        refusal.detail = describeStatus(status);
        refusal.notReady = true;
        return nullptr;
    }
    h->ready = true;
    return h;
}

namespace {

// Sends what is left of a request; the descriptor `handed` too while none of it is sent.
ssize_t helperSendPart(int fd, const char* bytes, std::size_t length, int handed) {
    if (handed < 0) return ::send(fd, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    iovec part{const_cast<char*>(bytes), length};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &handed, sizeof(int));
    return ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

bool HelperPool::send(Helper& h, const QByteArray& request, int handed) {
    // A helper that stops reading a long request counts against the time limit too.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeLimit_));
    qsizetype sent = 0;
    while (sent < request.size()) {
        const ssize_t n = helperSendPart(h.fd, request.constData() + sent, std::size_t(request.size() - sent),
                                         sent == 0 ? handed : -1);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{h.fd, POLLOUT, 0};
        ::poll(&p, 1, int(std::min<long long>(left, kAbandonCheckMs)));
    }
    return true;
}

HelperPool::Reply HelperPool::ask(const QByteArray& request, const std::function<bool()>& abandon,
                                  const std::function<Heard(const QByteArray&)>& interim, int handed) {
    Reply reply;
    std::unique_ptr<Helper> h = awaitReady(take(abandon, reply), abandon, reply);
    if (!h) return reply;
    // One that ended while idle (killed from outside), or wrote more after its
    // last answer while it waited, is out of step: a fresh one takes its place, once.
    if (outOfStep(*h) || !send(*h, request, handed)) {
        h = awaitReady(replace(std::move(h), reply), abandon, reply);
        if (!h) return reply;
        if (outOfStep(*h) || !send(*h, request, handed)) {
            // The fresh one too: it is no helper for this request. Its socket
            // closed, it is given its moment to end as it would (one that
            // refused the request has ended already), and said as it ended.
            const int status = end(std::move(h), false);
            reply.detail = describeStatus(status) + QStringLiteral(", out of step with its requests");
            reply.outcome = Outcome::stopped;
            return reply;
        }
    }

    Wait wait;
    Heard heard = Heard::answer;
    do {
        wait = nextLine(*h, timeLimit_, abandon, reply.line);
        heard = wait == Wait::line && interim ? interim(reply.line) : Heard::answer;
    } while (heard == Heard::news);
    if (heard == Heard::broken) {
        // The rest of the answer would be taken for the next request's.
        reply.line.clear();
        wait = Wait::late;
    }
    switch (wait) {
    case Wait::line:
        // Bytes after the answer would be taken for the next request's answer,
        // and every answer after it for the request before: such a helper is
        // out of step and goes.
        if (outOfStep(*h)) end(std::move(h), true);
        else giveBack(std::move(h));
        reply.outcome = Outcome::answered;
        return reply;
    case Wait::abandoned:
        end(std::move(h), true);
        reply.outcome = Outcome::abandoned;
        return reply;
    case Wait::late:
    case Wait::tooMuch:
        end(std::move(h), true);
        reply.outcome = Outcome::tooLong;
        reply.overflowed = wait == Wait::tooMuch;
        return reply;
    case Wait::ended:
        break;
    }
    reply.detail = describeStatus(end(std::move(h), false));
    reply.outcome = Outcome::stopped;
    return reply;
}
