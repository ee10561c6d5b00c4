#pragma once
#include <QGraphicsItem>
#include <QString>

namespace wendle {

// The small dark label in a corner of a playing video: one line of white text
// on black at half opacity. It takes no clicks.
class VideoPillItem final : public QGraphicsItem {
public:
    explicit VideoPillItem(QGraphicsItem* parent);
    // `widest`: the most the pill may take across; a longer text is cut in
    // its middle, so that both its ends (a name's start, a length) show.
    void setText(const QString& text, double widest);
    const QString& text() const { return text_; }
    // The text as drawn.
    const QString& shownText() const { return shown_; }
    QSizeF size() const { return size_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString text_;
    QString shown_;
    QSizeF size_;  // measured once for each text: the view asks for it at every picture
};

}  // namespace wendle
