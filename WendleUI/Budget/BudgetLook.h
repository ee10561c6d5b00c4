#pragma once
#include "WendleUI/Colours/PlanningPalette.h"

#include <QColor>
#include <QGuiApplication>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace wendle {

// The colours the budget block is drawn in: the planning colours of the
// board's appearance (the dark one on a dark backdrop or sheet).
struct BudgetLook {
    bool dark = false;

    static BudgetLook forAppearance(bool dark) { return BudgetLook{dark}; }
    QColor ink() const { return pick(Planning::ink()); }
    QColor secondary() const { return pick(Planning::inkSoft()); }
    QColor faint() const { return pick(Planning::inkFaint()); }
    QColor well() const { return pick(Planning::well()); }
    QColor hairline() const { return pick(Planning::edge()); }
    static QColor accent() { return Planning::systemBlue(QGuiApplication::palette()); }
    static QColor red() { return Planning::systemRed(QGuiApplication::palette()); }
    bool operator==(const BudgetLook&) const = default;
    // A symbol of the program's set in one colour, drawn once for each colour,
    // size and pixel ratio: the block draws its symbols at every frame of a pan.
    static QPixmap symbol(const QString& name, const QColor& colour, int px, qreal scale);
    // The ring a control of the block reached from the keyboard shows, just
    // inside `around`; a field leaves this much room around its text for it.
    static void paintFocusRing(QPainter& p, const QRectF& around);
    static constexpr double kRingRoom = 4;

private:
    QColor pick(const AppearanceColour& colour) const { return dark ? colour.dark : colour.light; }
};

}  // namespace wendle
