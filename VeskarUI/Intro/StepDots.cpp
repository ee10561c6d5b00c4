/*
 * Draws a row of capsules at a size fixed on construction; sizeHint() adds up the widths that
 * paintEvent() then steps through, so the two must agree.
 */
#include "VeskarUI/Intro/StepDots.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int dotGap = 6, dotSide = 6, longDotWidth = 18;
}  // namespace

StepDots::StepDots(int current, int total, QWidget* parent) : QWidget(parent), current_(current), total_(total) {
    setObjectName(QStringLiteral("stepDots"));
    setAccessibleName(spoken(current, total));
    setFixedSize(sizeHint());
}

QString StepDots::spoken(int current, int total) {
    return QStringLiteral("Step %1 of %2").arg(current).arg(total);
}

QSize StepDots::sizeHint() const {
    // A current step outside 1 to the total gets no long capsule, as the painting loop never meets
    // it.
    const int longOnes = current_ >= 1 && current_ <= total_ ? 1 : 0;
    // Step 2 of 4 gives 24 + 12 + 18 = 54. A total of 0 would give -6, hence the floor.
    return {std::max(0, total_ * dotSide + longOnes * (longDotWidth - dotSide) + (total_ - 1) * dotGap), dotSide};
}

void StepDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    double x = 0;
    for (int n = 1; n <= total_; ++n) {
        const bool now = n == current_;
        p.setBrush(Look::ink(palette(), now ? 1.0 : 0.25));
        const double w = now ? longDotWidth : dotSide;
        p.drawRoundedRect(QRectF(x, 0, w, dotSide), dotSide / 2.0, dotSide / 2.0);
        x += w + dotGap;
    }
}
