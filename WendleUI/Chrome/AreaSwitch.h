#pragma once
#include <QAbstractButton>
#include <functional>
#include <utility>

namespace wendle {

// The card-like button at the foot of a sidebar that moves the main window to
// the other area. It names the area it leads to, says "Click to toggle" under
// it and shows a two-way arrow; a click anywhere on the rounded card runs the
// owner's action. Hovering adds a soft shadow and nothing else.
class AreaSwitch : public QAbstractButton {
    Q_OBJECT
public:
    enum class Area { veskar, wendle };
    static QString title(Area to);
    static QString tip(Area to);  // also the accessible name

    AreaSwitch(Area to, std::function<void()> action, QWidget* parent = nullptr);
    Area to() const { return to_; }
    bool hovering() const { return hover_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The title's font once fitted into `width` (shrunk to 85 % at most) and
    // the text drawn (cut at the end when even that is too wide).
    std::pair<QFont, QString> fittedTitle(double width) const;
    // The rectangle left for the two lines of text.
    QRectF textArea() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QRectF card() const;
    Area to_;
    bool hover_ = false;
};

}  // namespace wendle
