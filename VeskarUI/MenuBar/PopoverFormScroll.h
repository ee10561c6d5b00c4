#pragma once
#include <QScrollArea>

// The frame a form opened in the popover sits in: as tall as the form, but
// never taller than the screen the popover is on, where the rest of the form
// scrolls (a long form would otherwise run off the screen with its buttons).
class PopoverFormScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit PopoverFormScroll(QWidget* form, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The most the frame may take of the screen's height.
    int tallest() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
