#pragma once
#include <QObject>

class QScrollArea;

// Keeps in sight, within a scroll area, the control the keyboard moves to:
// Tab or Shift+Tab coming in from outside the area (the steps above a page,
// the buttons below it) and the focus a page hands on after an edit scroll the
// area to that control. A click gives no cause: what was clicked is in sight,
// and the page never moves under the pointer.
class KeyboardInView : public QObject {
public:
    explicit KeyboardInView(QScrollArea* area);
    ~KeyboardInView() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* area_;
};
