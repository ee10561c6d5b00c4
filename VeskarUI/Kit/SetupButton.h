#pragma once
#include <QAbstractButton>
#include <initializer_list>

class QHBoxLayout;

// The set-up pages' main button, for buttons with a text label: primary
// (white on the system blue) or quiet (plain text on a faint surface), 44 px
// high. Its text is a button title, where "&&" stands for one "&"
// (a single "&" marks a keyboard mnemonic). A page marks at most one default button (Return presses it) and at
// most one cancel button (Escape presses it); ButtonKeys does the pressing.
class SetupButton : public QAbstractButton {
    Q_OBJECT
public:
    SetupButton(bool primary, const QString& text, QWidget* parent = nullptr);
    bool primary() const { return primary_; }
    void setDefault(bool on) { default_ = on; }
    bool isDefault() const { return default_; }
    void setCancel(bool on) { cancel_ = on; }
    bool isCancel() const { return cancel_; }

    // The label's and the surface's colours for a state, on the palette.
    struct Colours {
        QColor text, fill, border;
    };
    static Colours colours(bool primary, bool enabled, bool pressed, const QPalette& palette);

    // The label as drawn at the button's width (cut with "…" when narrower
    // than its text), "&&" read as one "&".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int padding() const;
    QString drawnText() const;

    bool primary_;
    bool default_ = false;
    bool cancel_ = false;
};

// The row of buttons at the foot of a set-up step: pushed to the trailing
// edge, 10 px apart, in the order given.
QHBoxLayout* trailingButtons(std::initializer_list<QWidget*> buttons);
