#include "VeskarApp/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLoggingCategory>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(instanceLog, "veskar.shell")

constexpr int connectMs = 2000;
constexpr qsizetype longestMessage = 64 * 1024;
// What the running program says once it has taken a start's arguments.
constexpr char takenAnswer[] = "taken\n";
// All of an answer a start reads: anything longer is not that answer.
constexpr qsizetype longestAnswer = sizeof takenAnswer - 1;

// The lock sits beside the socket; a bare name's socket lives in the temporary
// folder, as QLocalServer places it.
QString lockPath(const QString& name) {
    const QString socket = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    return socket + QStringLiteral(".lock");
}
// The start at the other end is still there: the connection is open and the
// start has not closed its side (an end of file waits unread behind its message).
bool stillWaiting(QLocalSocket& socket) {
    if (socket.state() != QLocalSocket::ConnectedState) return false;
    char byte = 0;
    const ssize_t n = ::recv(int(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n != 0;
}
// A folder of this user's alone: made with mode 0700 when missing, and used
// only while it is a real folder (no link), owned by this user and closed to
// everyone else.
bool ownFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(instanceLog) << "cannot make" << path << ::strerror(errno);
        return false;
    }
    struct stat found {};
    if (::lstat(native.constData(), &found) != 0) {
        qCWarning(instanceLog) << "cannot look at" << path << ::strerror(errno);
        return false;
    }
    if (!S_ISDIR(found.st_mode) || found.st_uid != ::getuid() || (found.st_mode & 077) != 0) {
        qCWarning(instanceLog) << path << "is not a folder of this user's alone";
        return false;
    }
    return true;
}
}  // namespace

QString SingleInstance::defaultName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("veskar-%1").arg(::getuid());
    if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath(name);
    // The temporary folder is every user's: another could leave a file in the
    // lock's place there, and then every start would run unguarded. A folder
    // of this user's in it, else one in the user's own cache folder.
    const QString shared = QDir(QDir::tempPath()).filePath(name);
    if (ownFolder(shared)) return QDir(shared).filePath(QStringLiteral("veskar"));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    const QString mine = QDir(cache).filePath(QStringLiteral("veskar-instance"));
    // In the user's own home only they could have made it otherwise: used all the same (logged).
    (void)ownFolder(mine);
    return QDir(mine).filePath(name);
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), owner_(::getuid()) {}

void SingleInstance::expectOwner(uid_t owner) { owner_ = owner; }

void SingleInstance::readPeersWith(PeerUser read) { peerUser_ = std::move(read); }

std::optional<uid_t> SingleInstance::peerUser(int descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        qCWarning(instanceLog) << "cannot tell who is at the other end of the socket:" << ::strerror(errno);
        return std::nullopt;
    }
    return peer.uid;
}

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

SingleInstance::Start SingleInstance::start(const QStringList& arguments, int patienceMs) {
    const QDeadlineTimer deadline(patienceMs);
    const auto left = [&deadline] { return int(std::max<qint64>(deadline.remainingTime(), 0)); };
    while (true) {
        const Pass passed = pass(arguments, left());
        if (passed == Pass::Taken) return Start::Handed;
        // A program that is alive holds the connection and never reads it:
        // nothing was handed, and running beside it would make two writers of
        // the same boards.
        if (passed == Pass::Unanswered) {
            qCWarning(instanceLog) << "the program on" << name_ << "never took the arguments";
            return Start::Busy;
        }
        const Lock lock = takeLock();
        if (lock == Lock::unusable) return Start::Failed;
        if (lock == Lock::taken) {
            // A program that held the lock and listened would have answered
            // above, unless it ended in between: ask once more before taking over.
            const Pass again = pass(arguments, left());
            if (again == Pass::Taken) return Start::Handed;
            if (again == Pass::Unanswered) return Start::Busy;
            return listen() ? Start::Listening : Start::Failed;
        }
        // The connection went without an answer while its program still holds
        // the lock: a program that reads the arguments without saying so.
        // Asking again would hand them over twice.
        if (passed == Pass::Closed) return Start::Handed;
        // Another start holds the lock and is about to listen. One that never
        // does is still alive (a program that ends lets go of the lock): running
        // beside it would make two writers of the same boards.
        if (deadline.hasExpired()) {
            qCWarning(instanceLog) << "another start holds" << lockPath(name_) << "and never answered";
            return Start::Busy;
        }
        QThread::msleep(20);
    }
}

QString SingleInstance::busyMessage() {
    return QStringLiteral("Veskar is already open but isn't responding.");
}

QString SingleInstance::busyAdvice() {
    return QStringLiteral("Your boards stay with the Veskar that's open. Wait for it to respond, or quit it, then open Veskar again.");
}

SingleInstance::Lock SingleInstance::takeLock() {
    if (lockFd_ >= 0) return Lock::taken;
    const QByteArray path = QFile::encodeName(lockPath(name_));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCWarning(instanceLog) << "cannot open" << lockPath(name_) << ::strerror(errno);
        return Lock::unusable;
    }
    // Another user's lock file would let that user hold this one's starts.
    struct stat made {};
    if (::fstat(fd, &made) != 0 || made.st_uid != owner_) {
        qCWarning(instanceLog) << lockPath(name_) << "belongs to another user";
        ::close(fd);
        return Lock::unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Lock::held;
        qCWarning(instanceLog) << "cannot lock" << lockPath(name_) << ::strerror(error);
        return Lock::unusable;
    }
    lockFd_ = fd;
    return Lock::taken;
}

SingleInstance::Pass SingleInstance::pass(const QStringList& arguments, int waitMs) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(connectMs)) return Pass::NoneRunning;
    // Where the socket's folder is shared, another user may listen on its
    // name: nothing is handed to one that is not this user's.
    if (peerUser(int(socket.socketDescriptor())) != owner_) {
        qCWarning(instanceLog) << "the program on" << name_ << "is another user's";
        socket.abort();
        return Pass::NoneRunning;
    }
    socket.setReadBufferSize(longestAnswer);
    socket.write(arguments.join(QChar(u'\n')).toUtf8());
    socket.write("\n\n");
    // The running program answers once it has read the message, then closes
    // the connection.
    const QDeadlineTimer deadline(waitMs);
    QByteArray answer;
    const auto answered = [&answer] { return answer.contains('\n') || answer.size() >= longestAnswer; };
    while (!answered()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            answer += socket.read(longestAnswer - answer.size());
            if (answered()) break;
            return socket.state() == QLocalSocket::ConnectedState ? Pass::Unanswered : Pass::Closed;
        }
        answer += socket.read(longestAnswer - answer.size());
    }
    return answer == takenAnswer ? Pass::Taken : Pass::Closed;
}

bool SingleInstance::listen() {
    // Only the lock's holder may take a socket over: without the lock, a start
    // racing this one could remove the socket this one is about to listen on.
    if (takeLock() != Lock::taken) return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left by a program that ended without cleaning up: that
        // program's lock went with it, and nobody answered on the socket.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            qCWarning(instanceLog) << "cannot listen on" << name_ << server_->errorString();
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        if (!serving_) return;
        while (QLocalSocket* socket = server_->nextPendingConnection()) take(socket);
    });
    return true;
}

void SingleInstance::serve() {
    if (!server_ || serving_) return;
    serving_ = true;
    while (QLocalSocket* socket = server_->nextPendingConnection()) take(socket);
}

bool SingleInstance::fromOwner(QLocalSocket& socket) const {
    const std::optional<uid_t> user = peerUser_(int(socket.socketDescriptor()));
    if (user == owner_) return true;
    if (user) qCWarning(instanceLog) << "dropped a start on" << name_ << "that runs as another user:" << *user;
    else qCWarning(instanceLog) << "dropped a start on" << name_ << "whose user cannot be told";
    return false;
}

void SingleInstance::take(QLocalSocket* socket) {
    // The socket is reachable by this user only, unless its folder is shared:
    // nothing another user sends is read, let alone acted on.
    if (!fromOwner(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto read = [this, socket = QPointer<QLocalSocket>(socket)] {
        if (!socket) return;
        if (socket->bytesAvailable() > longestMessage) {
            socket->abort();
            return;
        }
        const QByteArray all = socket->peek(socket->bytesAvailable());
        if (!all.endsWith("\n\n")) return;
        socket->readAll();
        // A start that gave up waiting has told its user nothing was handed.
        if (!stillWaiting(*socket)) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        const QStringList arguments = QString::fromUtf8(all.chopped(2)).split(QChar(u'\n'), Qt::SkipEmptyParts);
        socket->write(takenAnswer);
        socket->flush();
        socket->disconnectFromServer();
        emit arrived(arguments);
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    // What came before the program served is already waiting.
    read();
}
