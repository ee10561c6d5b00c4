#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Media/MediaLog.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting request looks whether its volume is being let go.
constexpr int kLeavingCheckMs = 20;
// An answer longer than this is no answer.
constexpr qsizetype kLongestAnswer = 1 << 20;

QString describeStatus(int status) {
    if (WIFSIGNALED(status)) return QStringLiteral("signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status)) return QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    return QStringLiteral("status %1").arg(status);
}

const char* kindWords(MediaReading::Kind kind) {
    return kind == MediaReading::Kind::picture ? "picture facts" : "movie facts";
}

}  // namespace

struct MediaReaderPool::Helper {
    pid_t pid = -1;
    int fd = -1;
    bool ready = false;  // it said so
    QByteArray pending;  // bytes read after the last line
};

MediaReaderPool& MediaReaderPool::shared() {
    static MediaReaderPool* pool = new MediaReaderPool(programPath());
    return *pool;
}

QString MediaReaderPool::programPath() {
    const QByteArray given = qgetenv("VESKAR_MEDIA_READER");
    if (!given.isEmpty()) return QFile::decodeName(given);
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/veskar-media-reader");
}

MediaReaderPool::MediaReaderPool(QString program, double timeLimitSeconds, int most)
    : program_(std::move(program)), timeLimit_(timeLimitSeconds), most_(std::max(most, 1)) {}

MediaReaderPool::~MediaReaderPool() {
    std::vector<std::unique_ptr<Helper>> helpers;
    {
        std::lock_guard l(lock_);
        helpers.swap(idle_);
    }
    for (auto& h : helpers) end(std::move(h), true);
}

int MediaReaderPool::started() const {
    std::lock_guard l(lock_);
    return started_;
}

std::unique_ptr<MediaReaderPool::Helper> MediaReaderPool::take() {
    {
        std::unique_lock l(lock_);
        freed_.wait(l, [&] { return !idle_.empty() || running_ < most_; });
        if (!idle_.empty()) {
            auto h = std::move(idle_.back());
            idle_.pop_back();
            return h;
        }
        ++running_;
    }
    auto h = start();
    if (!h) {
        std::lock_guard l(lock_);
        --running_;
        freed_.notify_one();
    }
    return h;
}

std::unique_ptr<MediaReaderPool::Helper> MediaReaderPool::start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
    const QByteArray program = QFile::encodeName(program_);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The helper's input and output are its end of the socket (dup2 clears close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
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
        std::lock_guard l(lock_);
        if (!warnedUnavailable_) {
            warnedUnavailable_ = true;
            qCWarning(mediaLog).noquote() << "The media reader" << program_ << "could not be started:"
                                 << ReadOnlyFile::systemErrorText(error)
                                 << "- picture and movie facts of card files are not read.";
        }
        return nullptr;
    }
    auto h = std::make_unique<Helper>();
    h->pid = pid;
    h->fd = ends[0];
    std::lock_guard l(lock_);
    ++started_;
    return h;
}

void MediaReaderPool::giveBack(std::unique_ptr<Helper> helper) {
    std::lock_guard l(lock_);
    idle_.push_back(std::move(helper));
    freed_.notify_one();
}

int MediaReaderPool::end(std::unique_ptr<Helper> helper, bool kill) {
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
    std::lock_guard l(lock_);
    --running_;
    freed_.notify_one();
    return status;
}

MediaReaderPool::Wait MediaReaderPool::nextLine(Helper& h, double seconds, const ReadOnlyFile::Claim& claim,
                                                QByteArray& line) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        if (const qsizetype newline = h.pending.indexOf('\n'); newline >= 0) {
            line = h.pending.left(newline);
            h.pending.remove(0, newline + 1);
            return Wait::line;
        }
        if (claim.leaving()) return Wait::leaving;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || h.pending.size() > kLongestAnswer) return Wait::late;
        pollfd p{h.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<long long>(left, kLeavingCheckMs)));
        if (ready < 0 && errno != EINTR) return Wait::ended;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::recv(h.fd, buffer, sizeof buffer, 0);
        if (n > 0) h.pending.append(buffer, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) return Wait::ended;  // its end closed
    }
}

MediaReaderPool::Reply MediaReaderPool::ask(const MediaReading::Request& request, const ReadOnlyFile::Claim& claim) {
    const QByteArray requestLine = MediaReading::requestLine(request);
    QByteArray line;
    std::unique_ptr<Helper> h;
    // A helper that ended while idle (killed from outside) is replaced once.
    for (int attempt = 0; attempt < 2 && !h; ++attempt) {
        h = take();
        if (!h) return {Outcome::unavailable, {}};
        if (!h->ready) {
            const Wait wait = nextLine(*h, startLimitSeconds, claim, line);
            if (wait == Wait::leaving) {
                end(std::move(h), true);
                return {Outcome::leaving, {}};
            }
            if (wait != Wait::line || line + '\n' != MediaReading::readyLine()) {
                const int status = end(std::move(h), wait != Wait::ended);
                qCWarning(mediaLog).noquote() << "The media reader" << program_ << "did not start ("
                                         + describeStatus(status) + ");"
                                     << request.path << "gives no facts.";
                return {Outcome::unavailable, {}};
            }
            h->ready = true;
        }
        qsizetype sent = 0;
        while (sent < requestLine.size()) {
            const ssize_t n =
                ::send(h->fd, requestLine.constData() + sent, size_t(requestLine.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += n;
        }
        if (sent < requestLine.size()) end(std::move(h), true);
    }
    if (!h) return {Outcome::unavailable, {}};

    switch (nextLine(*h, timeLimit_, claim, line)) {
    case Wait::line:
        giveBack(std::move(h));
        return {Outcome::answered, line};
    case Wait::leaving:
        end(std::move(h), true);
        return {Outcome::leaving, {}};
    case Wait::late:
        end(std::move(h), true);
        qCWarning(mediaLog).noquote() << "Media reader: reading the" << kindWords(request.kind) << "of" << request.path
                             << "took longer than" << timeLimit_ << "s; it was stopped and the file gives none.";
        return {Outcome::tooLong, {}};
    case Wait::ended:
        break;
    }
    const int status = end(std::move(h), false);
    qCWarning(mediaLog).noquote() << "Media reader: it stopped (" + describeStatus(status) + ") while reading the"
                         << kindWords(request.kind) << "of" << request.path
                         << "- the file gives none; a new reader takes the next file.";
    return {Outcome::stopped, {}};
}
