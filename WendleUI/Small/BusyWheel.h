#pragma once
#include <QWidget>

class QTimer;

namespace wendle {

// A turning arc while work goes on; it turns only while it is shown.
class BusyWheel : public QWidget {
    Q_OBJECT
public:
    explicit BusyWheel(int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int side_;
    int angle_ = 0;
    QTimer* timer_;
};

}  // namespace wendle
