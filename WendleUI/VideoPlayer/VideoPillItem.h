#pragma once
#include <QGraphicsItem>
#include <QString>

namespace wendle {

// The small dark label in a corner of a playing video: one line of white text
// on black at half opacity. It takes no clicks.
class VideoPillItem final : public QGraphicsItem {
public:
    explicit VideoPillItem(QGraphicsItem* parent);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSizeF size() const { return size_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString text_;
    QSizeF size_;  // measured once for each text: the view asks for it at every picture
};

}  // namespace wendle
