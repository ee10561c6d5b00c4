#pragma once
#include <QKeySequence>
#include <QList>
#include <QObject>

namespace wendle {

// The keys the planning menus carry while they are in the menu bar. The board
// screen lets go of its own shortcut for each of them meanwhile, so that one
// key never has two owners (Qt would then fire neither).
class MenuKeys final : public QObject {
    Q_OBJECT
public:
    static MenuKeys& shared();
    bool owns(const QKeySequence& keys) const { return owned_.contains(keys); }
    void setOwned(QList<QKeySequence> keys);

signals:
    void changed();

private:
    MenuKeys() = default;
    QList<QKeySequence> owned_;
};

}  // namespace wendle
