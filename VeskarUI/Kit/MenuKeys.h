#pragma once
#include <QObject>

class QMenu;

// A menu opened from the keyboard (Space or Return on its button, with no mouse
// button held) starts with its first enabled entry highlighted, so Return
// chooses it and the arrow keys move on from it; opened by the mouse it starts
// with nothing highlighted, as menus do.
class MenuKeys : public QObject {
    Q_OBJECT
public:
    static void install(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
