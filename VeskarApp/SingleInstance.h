#pragma once
#include <QObject>
#include <QStringList>

class QLocalServer;

// One running program per user. The first to start listens on a local socket
// that only its user may reach; a later start hands it its arguments and ends.
// The running program then raises its main window, or with "--sort" or
// "--open-both" does what the two global keys do.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket's name for this user (in XDG_RUNTIME_DIR when there is one).
    static QString defaultName();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);

    // Hands the arguments to a program already running; true when it took them.
    bool passToRunning(const QStringList& arguments) const;
    // Listens for later starts; false when the socket cannot be made.
    bool listen();

signals:
    void arrived(const QStringList& arguments);

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};
