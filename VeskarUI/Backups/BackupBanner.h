#pragma once
#include <QUuid>
#include <QWidget>
#include <vector>

class AppModel;
class Banner;
class KitButton;
class QFrame;
class QVBoxLayout;

// The grey banners of a drive page (working or backup drive): one for each
// backup now running that involves the page's drive, with pause or resume and
// stop, then one for each queued backup of it that waits until folders may be
// made on its backup drive.
class BackupBanner : public QWidget {
    Q_OBJECT
public:
    struct Item {
        enum class Kind { running, waiting };
        Kind kind = Kind::running;
        QString backup;  // the backup drive's uuid
        QUuid job;       // waiting
        QString title;
        QString detail;
        QString first;   // "Pause" / "Resume", or "Not now"
        QString second;  // "Stop", or "Make it" / "Make them"
        bool operator==(const Item&) const = default;
    };
    static std::vector<Item> items(AppModel& model, const QString& drive);

    BackupBanner(AppModel& model, const QString& drive, QWidget* parent = nullptr);
    // The banners shown, in order.
    QList<Banner*> banners() const;

private:
    struct Shown {
        Item item;
        Banner* banner;
        KitButton* first;
        KitButton* second;
    };
    void refresh();
    void build(const std::vector<Item>& items);

    AppModel& model_;
    QString drive_;
    QVBoxLayout* column_;
    std::vector<Shown> shown_;
};
