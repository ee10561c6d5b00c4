#pragma once
#include <QObject>
#include <QPointer>

class QAction;

// Ctrl+Comma is the Settings… item's key in every window of the program. The
// item sits in the main window's menu bar, so its shortcut cannot fire while
// a dialog holds that window or while the window is hidden; then the key
// reaches the window in front as a key press, and this sends it to the item.
class SettingsKey final : public QObject {
    Q_OBJECT
public:
    SettingsKey(QAction& settings, QObject* parent = nullptr);
    ~SettingsKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAction> settings_;
};
