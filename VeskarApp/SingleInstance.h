#pragma once
#include <QObject>
#include <QStringList>

class QLocalServer;

// One running program per user. The first to start listens on a local socket
// that only its user may reach; a later start hands it its arguments and ends.
// The running program then raises its main window, or with "--sort" or
// "--open-both" does what the two global keys do.
//
// Starts that race each other are settled by a lock file beside the socket:
// only the holder of the lock may remove a socket nobody answers on and listen,
// and it keeps the lock while it runs, so a program that started at the same
// moment waits for it to listen and then hands it its arguments.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start { Handed, Listening, Busy, Failed };

    // The socket's name for this user (in XDG_RUNTIME_DIR when there is one).
    static QString defaultName();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the arguments to the running program, or becomes it: Handed (this
    // start should end), Listening (this is the one program), Busy (a program
    // that is alive holds the lock and never answered within the patience:
    // this start must not run beside it, and ends once the user is told),
    // Failed (the socket or its lock could not be made; the program runs on
    // alone).
    Start start(const QStringList& arguments, int patienceMs = 10000);

    // What the user is told when the start is Busy.
    static QString busyMessage();
    static QString busyAdvice();

    // Hands the arguments to a program already running; true when it took them.
    bool passToRunning(const QStringList& arguments) const;
    // Listens for later starts; false when the socket cannot be made or another
    // start holds the lock.
    bool listen();

signals:
    void arrived(const QStringList& arguments);

private:
    bool takeLock();
    void serve();

    QString name_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};
