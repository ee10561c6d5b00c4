#pragma once
#include <QScrollArea>

// The scroll area of a question page. It keeps in sight the control the
// keyboard moves to: Tab and Shift+Tab, within the page or coming in from
// outside it (the steps above, the buttons below), and the focus a page hands
// on after an edit scroll the page to that control, to the part of it that
// can be seen at all (a list taller than the box it scrolls in, its box).
// While the keyboard is in use, the control it is on is followed when the
// page grows or shrinks around it (a chip pressed again and again as the
// folders it adds push it down). A click or the wheel gives no cause: the page
// never moves under the pointer.
class PageScroll : public QScrollArea {
public:
    explicit PageScroll(QWidget* parent);
    ~PageScroll() override;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool within(QObject* watched) const;
    void bringIntoSight(QWidget* control);

    bool keyboardLast_ = false;  // the keyboard, not the pointer, was last used on the page
};
