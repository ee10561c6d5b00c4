#pragma once
#include <QColor>
#include <QWidget>

namespace wendle {

// The planning area's name set in type: "veskar" in ink, "wendle" in the soft
// ink and a round dot in `dot` resting on the baseline like a full stop. Heavy
// type at `size` points, spaced −0.05 × size; the words 0.2 × size apart, the
// dot 0.24 × size across and 0.06 × size after the second word. It keeps its
// natural size.
class Wordmark : public QWidget {
    Q_OBJECT
public:
    Wordmark(double size, QColor dot, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where each piece is drawn, from the top-left corner of the mark.
    struct Pieces {
        QRectF first, second, dot;
        double baseline = 0;
    };
    Pieces pieces() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont markFont() const;
    double size_;
    QColor dot_;
};

}  // namespace wendle
