#pragma once
#include <QObject>

class QAction;
class QMenu;

namespace wendle {

// Whether the item a menu triggers now was picked with the keyboard (Return,
// Space or its letter, the menu walked by keys, or the item's own key)
// rather than by a click.
class PickedByKeys final : public QObject {
    Q_OBJECT
public:
    // Follows `menu`'s input from now on, for as long as the menu lives.
    static void follow(QMenu* menu);
    // Follows `action`'s own keys: while one of them triggers it, it is picked by keys.
    static void follow(QAction* action);
    // The menu is followed and the last input it took was a key.
    static bool picked(const QMenu* menu);
    // The action's own key is triggering it now, or a followed menu that
    // holds it last took a key.
    static bool picked(const QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PickedByKeys(QObject* followed);
    static const PickedByKeys* of(const QObject* followed);
    bool keys_ = false;
};

}  // namespace wendle
