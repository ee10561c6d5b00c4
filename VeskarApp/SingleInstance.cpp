#include "VeskarApp/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLoggingCategory>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(instanceLog, "veskar.shell")

constexpr int waitMs = 2000;
constexpr qsizetype longestMessage = 64 * 1024;

// The lock sits beside the socket; a bare name's socket lives in the temporary
// folder, as QLocalServer places it.
QString lockPath(const QString& name) {
    const QString socket = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    return socket + QStringLiteral(".lock");
}
}  // namespace

QString SingleInstance::defaultName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("veskar-%1").arg(::getuid());
    if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath(name);
    return name;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

SingleInstance::Start SingleInstance::start(const QStringList& arguments, int patienceMs) {
    const QDeadlineTimer deadline(patienceMs);
    while (true) {
        if (passToRunning(arguments)) return Start::Handed;
        if (takeLock()) {
            // A program that held the lock and listened would have answered
            // above, unless it ended in between: ask once more before taking over.
            if (passToRunning(arguments)) return Start::Handed;
            return listen() ? Start::Listening : Start::Failed;
        }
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

bool SingleInstance::takeLock() {
    if (lockFd_ >= 0) return true;
    const QByteArray path = QFile::encodeName(lockPath(name_));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCWarning(instanceLog) << "cannot open" << lockPath(name_) << ::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool SingleInstance::passToRunning(const QStringList& arguments) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(waitMs)) return false;
    socket.write(arguments.join(QChar(u'\n')).toUtf8());
    socket.write("\n\n");
    if (!socket.waitForBytesWritten(waitMs)) return false;
    // The running program closes the connection once it has read the message.
    socket.waitForDisconnected(waitMs);
    return true;
}

bool SingleInstance::listen() {
    // Only the lock's holder may take a socket over: without the lock, a start
    // racing this one could remove the socket this one is about to listen on.
    if (!takeLock()) return false;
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
    serve();
    return true;
}

void SingleInstance::serve() {
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
                if (!socket) return;
                if (socket->bytesAvailable() > longestMessage) {
                    socket->abort();
                    return;
                }
                const QByteArray all = socket->peek(socket->bytesAvailable());
                if (!all.endsWith("\n\n")) return;
                socket->readAll();
                const QStringList arguments =
                    QString::fromUtf8(all.chopped(2)).split(QChar(u'\n'), Qt::SkipEmptyParts);
                socket->disconnectFromServer();
                emit arrived(arguments);
            });
        }
    });
}
