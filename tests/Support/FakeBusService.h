#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThread>

// The common part of the desktop-service stand-ins on the tests' private session
// bus (Support/session-bus.conf, through dbus-run-session): the service answers
// on a bus connection and a thread of its own, so a blocking call from the code
// under test really goes through the bus. A stand-in derives from it, names its
// D-Bus interface (Q_CLASSINFO) and answers in public slots; it calls stop() in
// its own destructor, before its slots go. The process needs its application
// object before start().
class FakeBusService : public QObject {
    Q_OBJECT

public:
    // `connection`: the name of the service's own bus connection; `exports`:
    // what of the object the bus sees (its public slots unless told otherwise).
    FakeBusService(QString connection, QString service, QString path,
                   QDBusConnection::RegisterOptions exports = QDBusConnection::ExportAllSlots);
    ~FakeBusService() override;
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    // Takes the service's name on the bus; false when there is no application
    // object, or the bus or the name is not available.
    bool start();
    // Gives the name back and ends the service's thread; nothing when not started.
    void stop();
    // Gives the name back at once, also while the service is held in a call:
    // another may take it, and the call held is answered when let go.
    void giveUpName();

protected:
    // Puts the service's objects on its connection, on the service's thread:
    // this object at its path, as `exports` tells.
    virtual bool registerOn(QDBusConnection& bus);
    // The service's own connection (valid between start() and stop()).
    const QString& connectionName() const { return connection_; }
    const QString& servicePath() const { return path_; }
    const QString& serviceName() const { return service_; }

private:
    const QString connection_, service_, path_;
    const QDBusConnection::RegisterOptions exports_;
    QThread thread_;
    bool started_ = false;
};
