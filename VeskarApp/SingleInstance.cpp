#include "VeskarApp/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <unistd.h>

namespace {
constexpr int waitMs = 2000;
constexpr qsizetype longestMessage = 64 * 1024;
}  // namespace

QString SingleInstance::defaultName() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("veskar-%1").arg(::getuid());
    if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath(name);
    return name;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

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
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left by a program that ended without cleaning up: nobody
        // answered on it (passToRunning failed first), so it can go.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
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
    return true;
}
