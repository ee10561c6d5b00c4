#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

// A box of a set-up page: a rounded rectangle filled with one colour of the
// palette and, when it has one, edged 1 px inside in another.
class RoundBox : public QWidget {
    Q_OBJECT
public:
    using Colour = std::function<QColor(const QPalette&)>;
    RoundBox(double radius, Colour fill, Colour edge, QWidget* parent = nullptr);

    // The usual pairs: the panel fill; the control background with a faint edge.
    static QColor panelFill(const QPalette& palette);
    static QColor controlFill(const QPalette& palette);
    static QColor faintEdge(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double radius_;
    Colour fill_, edge_;
};
