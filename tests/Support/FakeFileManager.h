#pragma once
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <functional>
#include <mutex>
#include <vector>

// A stand-in for the desktop's file manager on the tests' private session bus
// (Support/session-bus.conf, through dbus-run-session). It answers on a connection
// and a thread of its own, so a blocking call from the code under test really goes
// through the bus, and it records every call. The process needs its application
// object before start().
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    struct Call {
        QString method;
        QStringList uris;
        QString startupId;
        bool operator==(const Call&) const = default;
    };

    // Starts the service; false when there is no application object, or the bus or the name is not available.
    bool start();
    void stop();
    std::vector<Call> calls() const;
    // Called inside each call, on the service's thread (for example to open a window).
    std::function<void(const Call&)> onCall;

public slots:
    void ShowFolders(const QStringList& uris, const QString& startupId);
    void ShowItems(const QStringList& uris, const QString& startupId);
    void ShowItemProperties(const QStringList& uris, const QString& startupId);

private:
    void record(const QString& method, const QStringList& uris, const QString& startupId);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    QThread thread_;
    bool started_ = false;
};
