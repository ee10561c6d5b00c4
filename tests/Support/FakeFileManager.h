#pragma once
#include "Support/FakeBusService.h"

#include <QStringList>
#include <QUrl>
#include <functional>
#include <mutex>
#include <vector>

// A stand-in for the desktop's file manager on the tests' private session bus,
// recording every call.
class FakeFileManager : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    struct Call {
        QString method;
        QStringList uris;
        QString startupId;
        bool operator==(const Call&) const = default;
    };

    FakeFileManager();
    ~FakeFileManager() override { stop(); }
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
};
