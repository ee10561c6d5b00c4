#pragma once
#include <QObject>

class QAbstractButton;
class QWidget;

namespace wendle {

// The arrow keys on a button of a bar move the keyboard to the bar's next
// (Right, Down) or previous (Left, Up) control in Tab order, the unchosen
// buttons of a group of choices included, and stop at its ends: never out of
// the bar, so they never carry the keyboard into the board and its pick. A
// button outside any bar keeps the arrows as Qt has them.
class BarArrows final : public QObject {
    Q_OBJECT
public:
    // The button's arrows keep to the bar it stands in, if any.
    static void on(QAbstractButton* button);
    // The widget is a bar: its buttons, those it has now and those made on it later, keep to it.
    static void keepIn(QWidget* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BarArrows(QObject* parent) : QObject(parent) {}
    // The bar the widget stands in, within its window; none outside one.
    static QWidget* barOf(QWidget* widget);
    // The bar's next or previous control after `from` in Tab order; none at its end.
    static QWidget* along(QWidget* bar, QWidget* from, bool next);
};

}  // namespace wendle
