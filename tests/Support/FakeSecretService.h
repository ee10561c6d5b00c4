#pragma once
#include "Support/FakeBusService.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <map>
#include <mutex>

class QDBusVirtualObject;

// A stand-in for the desktop keyring (the Secret Service, org.freedesktop.secrets)
// on the tests' private session bus, as the keyring's client library asks it:
// plain sessions only, one default collection that is always unlocked, items
// found by their attributes, made (or replaced) and deleted. While away it
// answers every call with an error, as a keyring that does not answer (the
// client library keeps the service's bus name, so one that went and came back
// under a new one would not be reached again), and keeps what it holds.
class FakeSecretService : public FakeBusService {
    Q_OBJECT

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.secrets");

    FakeSecretService();
    ~FakeSecretService() override;

    struct Item {
        QMap<QString, QString> attributes;
        QString label;
        QByteArray secret;
        QString contentType;
    };
    void setAway(bool away);
    // Holds nothing and answers again.
    void clear();
    // What it holds, by item path.
    std::map<QString, Item> items() const;

protected:
    bool registerOn(QDBusConnection& bus) override;

private:
    friend class SecretServiceObjects;
    mutable std::mutex lock_;
    std::map<QString, Item> items_;
    int made_ = 0;
    bool away_ = false;
    QDBusVirtualObject* objects_ = nullptr;  // a child: it moves with the service
};
