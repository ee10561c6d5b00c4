#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first to start listens on a local socket
// that only its user may reach (and reads only starts that run as its user); a
// later start hands it its arguments and ends.
// The running program then raises its main window, or with "--sort" or
// "--open-both" does what the two global keys do. A later start counts its
// arguments as handed only once the running program answers that it took
// them: one that never reads them (hung, or not yet serving) is not handed
// anything, and the start says so.
//
// Starts that race each other are settled by a lock file beside the socket:
// only the holder of the lock may remove a socket nobody answers on and listen,
// and it keeps the lock while it runs, so a program that started at the same
// moment waits for it to listen and then hands it its arguments.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start { Handed, Listening, Busy, Failed };

    // The socket's name for this user: in XDG_RUNTIME_DIR when there is one,
    // else in a folder of this user's alone (mode 0700), made when missing.
    static QString defaultName();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;
    // The user the lock file and the program listening on the socket must
    // run as: this one (tests name another). Another user's lock file is
    // never used (the start fails), and a program listening as another user
    // is handed nothing (none runs).
    void expectOwner(uid_t owner);

    // Hands the arguments to the running program, or becomes it: Handed (this
    // start should end), Listening (this is the one program; it takes later
    // starts' arguments once it serves), Busy (a program that is alive holds
    // the lock and never took the arguments within the patience: this start
    // must not run beside it, and ends once the user is told), Failed (the
    // socket or its lock could not be made or used, said at once; the program
    // runs on alone).
    Start start(const QStringList& arguments, int patienceMs = 10000);

    // What the user is told when the start is Busy.
    static QString busyMessage();
    static QString busyAdvice();

    // Hands the arguments to a program already running, waiting at most
    // `waitMs` for it to take them: NoneRunning (nobody, or only another
    // user's program, answered the socket), Taken, Closed (the program let the
    // connection go, or answered, without saying it took them: it is ending,
    // or it is a program that never says), Unanswered (connected, and the
    // program never read them in time).
    enum class Pass { NoneRunning, Taken, Closed, Unanswered };
    Pass pass(const QStringList& arguments, int waitMs) const;
    // Listens for later starts; false when the socket cannot be made or another
    // start holds the lock. Later starts wait until serve() is called.
    bool listen();
    // Reads later starts' arguments, those already waiting first, and hands
    // each to `arrived` before it answers that they were taken. Called once
    // the receiver of `arrived` is there.
    void serve();

    // The user of the program at the other end of a connected local socket,
    // or none when it cannot be told (logged).
    static std::optional<uid_t> peerUser(int descriptor);
    // Tests stand in for peerUser on the connections this program accepts.
    using PeerUser = std::function<std::optional<uid_t>(int descriptor)>;
    void readPeersWith(PeerUser read);

signals:
    void arrived(const QStringList& arguments);

private:
    // Taken (by this start, now or before), held by another start, or
    // unusable (it cannot be made, opened or locked, or is another user's).
    enum class Lock { taken, held, unusable };
    Lock takeLock();
    void take(QLocalSocket* socket);
    // The start at the other end of an accepted connection runs as this
    // program's user; any other is dropped unread (logged).
    bool fromOwner(QLocalSocket& socket) const;

    QString name_;
    uid_t owner_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    bool serving_ = false;
    PeerUser peerUser_ = &SingleInstance::peerUser;
};
