#pragma once
#include <QObject>

class QMenu;

namespace wendle {

// Whether the item a menu triggers now was picked with the keyboard (Return,
// Space or its letter, the menu walked by keys) rather than by a click.
class PickedByKeys final : public QObject {
    Q_OBJECT
public:
    // Follows `menu`'s input from now on, for as long as the menu lives.
    static void follow(QMenu* menu);
    // The menu is followed and the last input it took was a key.
    static bool picked(const QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PickedByKeys(QMenu* menu);
    bool keys_ = false;
};

}  // namespace wendle
