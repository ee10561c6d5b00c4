#pragma once
#include <QWidget>

namespace wendle {

// The hairline between groups of tools in the add bar and the format strip:
// `width` long and half a point thick in the edge colour, with 2 points of
// space above and below, centred in the 64-point column.
class BarRule final : public QWidget {
public:
    BarRule(double width, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double width_;
};

}  // namespace wendle
