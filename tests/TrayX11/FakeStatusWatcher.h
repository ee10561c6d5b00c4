#pragma once
#include "Support/FakeBusService.h"

#include <QImage>
#include <QSet>
#include <QStringList>
#include <mutex>
#include <vector>

class QDBusServiceWatcher;

// A stand-in for the panel's StatusNotifierWatcher (and its host) on the
// tests' private session bus: it takes the items that register, reads their
// pixmap and tooltip when they are new and whenever they say these changed
// (without waiting on the item, and again after a read that failed), and
// notes when an item's name leaves the bus.
class FakeStatusWatcher : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    FakeStatusWatcher();
    ~FakeStatusWatcher() override;

    // What the host shows of an item after one of its reads: the latest
    // tooltip's title and icon it has read.
    struct Shown {
        QString toolTip;
        QImage icon;
    };
    // What the host has seen of one item, in order.
    struct Item {
        QString service;
        std::vector<QImage> icons;  // the largest pixmap of each read
        QStringList toolTips;       // the tooltip's title at each read
        std::vector<Shown> shown;   // after each read, once it has read both
        bool left = false;
    };
    std::vector<Item> items() const;

    bool hostRegistered() const { return true; }
    QStringList registeredItems() const;
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

private slots:
    void iconChanged();
    void toolTipChanged();

private:
    enum class Read { Icon, ToolTip };
    Item* find(const QString& service);
    void changed(Read what);
    void read(const QString& service, Read what);
    void readIcon(const QString& service);
    void readToolTip(const QString& service);
    // What the host shows now, after a read of the item (under the lock).
    static void noteShown(Item& item);

    mutable std::mutex mutex_;
    std::vector<Item> items_;
    QSet<QString> unreadIcons_, unreadToolTips_;  // the last read failed
    QDBusServiceWatcher* leaving_ = nullptr;
};
