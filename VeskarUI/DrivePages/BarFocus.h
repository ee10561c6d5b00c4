#pragma once
#include <QString>
#include <optional>

class QLayout;
class QWidget;

// The keyboard focus across a bar of buttons replaced by a new one (the drive
// browser's folder and path bars, built anew for each path): the button that
// held it is told by its place in the bar, its name and its text.
namespace BarFocus {

struct Held {
    qsizetype place = -1;  // among the bar's buttons, in the order they stand
    QString name;
    QString text;
};

// Takes `bar` out of `layout` and the window at once; it is deleted only
// once the click or key that replaced it has returned, which is often its
// own button's. Which of its buttons held the focus, if one did.
std::optional<Held> retire(QLayout* layout, QWidget* bar);
// The focus `held` goes to the new bar's button at its place when that is
// the same button (a path can hold two folders of one name), else to the
// bar's first button that takes focus, else to `fallback`.
void carry(const std::optional<Held>& held, QWidget* bar, QWidget* fallback);

}  // namespace BarFocus
