#pragma once
#include <QPoint>
#include <QUuid>
#include <QWidget>

namespace wendle {

// The grip a shot is dragged by: three faint lines in a table row, white
// lines on a dark rounded box over a storyboard picture. A drag carries the
// shot's payload as plain text.
class ShotHandle final : public QWidget {
    Q_OBJECT
public:
    enum class Style { row, tile };
    ShotHandle(Style style, QWidget* parent = nullptr);
    void setShot(const QUuid& shot) { shot_ = shot; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Style style_;
    QUuid shot_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

}  // namespace wendle
