#pragma once
#include <QCheckBox>

class QStyleOptionButton;

// A tick box whose box shows on a dark window as plainly as on a light one.
// The style outlines the box in a shade darker than the window, which is lost
// on a dark window against the dark fill: there the box is outlined in the
// tertiary ink instead, so an empty box is still seen to be one.
class TickBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TickBox(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    // Draws the box and its label as `option` gives them (a subclass's own text).
    void paintTick(const QStyleOptionButton& option);
};
