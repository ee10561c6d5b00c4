#pragma once
#include <QPoint>
#include <QUuid>
#include <QWidget>
#include <functional>

namespace wendle {

// The grip a shot is dragged by: three faint lines in a table row, white
// lines on a dark rounded box over a storyboard picture. A drag carries the
// shot's payload as plain text. Tab reaches it too: the arrow keys move the
// shot one place earlier (up, left) or later (down, right).
class ShotHandle final : public QWidget {
    Q_OBJECT
public:
    enum class Style { row, tile };
    // Moves the shot one place: -1 earlier, +1 later.
    using Step = std::function<void(const QUuid& shot, int by)>;
    ShotHandle(Style style, Step step, QWidget* parent = nullptr);
    void setShot(const QUuid& shot) { shot_ = shot; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Style style_;
    Step step_;
    QUuid shot_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

}  // namespace wendle
