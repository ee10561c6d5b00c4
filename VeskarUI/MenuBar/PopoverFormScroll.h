#pragma once
#include <QScrollArea>

// The frame a form opened in the popover sits in: as tall as the form, but
// never taller than the screen the popover is on, where the rest of the form
// scrolls (a long form would otherwise run off the screen with its buttons).
// The popover's main column sits in one too, for the many drives it may list.
class PopoverFormScroll : public QScrollArea {
    Q_OBJECT
public:
    // Where the scroll bar's room is kept beside the form: always (a form's
    // lines may wrap anew and come to need it), or only while it scrolls (a
    // column of a fixed width, which keeps that width until then).
    enum class BarRoom { always, whileScrolling };
    explicit PopoverFormScroll(QWidget* form, QWidget* parent = nullptr, BarRoom room = BarRoom::always);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The most the frame may take of the screen's height.
    int tallest() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BarRoom room_;
};
