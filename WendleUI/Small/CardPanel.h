#pragma once
#include <QWidget>

class QVBoxLayout;

namespace wendle {

// The card look of the planning area's panels: what it holds, inset by the
// padding on every edge, on the surface colour, with a half-point edge drawn
// just inside its square corners. Its column starts at the top leading corner.
class CardPanel : public QWidget {
    Q_OBJECT
public:
    CardPanel(int padding, int spacing, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

}  // namespace wendle
