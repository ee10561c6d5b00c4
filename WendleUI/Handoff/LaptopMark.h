#pragma once
#include <QWidget>

namespace wendle {

// The small laptop drawn beside everything about the other computer, in the
// accent colour: a screen with rounded corners over a wider base.
class LaptopMark : public QWidget {
    Q_OBJECT
public:
    // `size`: the glyph's height in points; the mark is as wide as `width`.
    LaptopMark(double size, int width, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};

}  // namespace wendle
