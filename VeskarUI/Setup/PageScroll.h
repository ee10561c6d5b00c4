#pragma once
#include <QScrollArea>

// The scroll area of a question page. It keeps in sight the control the
// keyboard moves to: Tab and Shift+Tab, within the page or coming in from
// outside it (the steps above, the buttons below), and the focus a page hands
// on after an edit scroll the page to that control, to the part of it that
// can be seen at all (a list taller than the box it scrolls in, its box). A
// click gives no cause: what was clicked is in sight, and the page never moves
// under the pointer.
class PageScroll : public QScrollArea {
public:
    explicit PageScroll(QWidget* parent);
    ~PageScroll() override;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringIntoSight(QWidget* control);
};
