#pragma once
#include <QWidget>

class QHBoxLayout;

// What the path bar and the folder bar share: one row of crumbs that never
// makes its window wider (a row longer than the bar is cut off at its end,
// every piece at least as wide as it can be drawn), and that gives the crumb
// it stands at its whole width before the crumbs above it.
class CrumbBar : public QWidget {
    Q_OBJECT
public:
    QSize minimumSizeHint() const override;

protected:
    CrumbBar(int height, int margin, int spacing, QWidget* parent);
    QHBoxLayout* row() const { return row_; }
    // The crumb the bar stands at (the last one).
    void setCurrent(QWidget* crumb);
    void resizeEvent(QResizeEvent* event) override;

private:
    void favourCurrent();

    QHBoxLayout* row_;
    QWidget* current_ = nullptr;
};
