#pragma once
#include <QObject>

class QAbstractButton;

namespace wendle {

// Return (and Enter) on a button that has the keyboard presses it, as Space
// does: the window's own buttons are no dialog's, so Qt leaves Return to them
// unanswered. Held down, the key presses once.
class ReturnPress final : public QObject {
    Q_OBJECT
public:
    // The button presses with Return from now on.
    static void on(QAbstractButton* button);
    // Presses `watched` when the event is Return on a button that takes it: for
    // keys handed to a widget past its filters.
    static bool press(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReturnPress(QObject* parent) : QObject(parent) {}
};

}  // namespace wendle
