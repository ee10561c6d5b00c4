/*
 * Lays a caller's label beside a hand-painted circle and makes the whole a checkable button,
 * exclusive among its siblings. Clicks go out through the caller's callback, and the checked state
 * comes back in through setOn.
 */
#include "VeskarUI/Backups/RadioRow.h"

#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

RadioRow::RadioRow(const QString& name, QWidget* label, std::function<void()> pick, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("radioRow"));
    setAccessibleName(name);
    setCheckable(true);
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    // Keeps 13 + 7 = 20 px free on the left, where paintEvent draws the circle.
    row->setContentsMargins(circle + gap, 0, 0, 0);
    row->setSpacing(0);
    label->setParent(this);
    row->addWidget(label, 1);
    // The content is read through the row, and clicks on it reach the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* w : label->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [pick = std::move(pick)] { pick(); });
}

void RadioRow::setOn(bool on) {
    if (on == isChecked()) return;
    if (on) {
        setChecked(true);  // the group's other row lets go
        return;
    }
    // The chosen row of a group cannot be let go by itself; the caller's state decides.
    setAutoExclusive(false);
    setChecked(false);
    // Exclusive again, so that choosing another row later releases this one.
    setAutoExclusive(true);
}

// A label of 100 by 10 px gives a layout hint of 120 by 10, raised to 120 by 13 so the circle
// fits.
QSize RadioRow::sizeHint() const { return layout()->sizeHint().expandedTo({circle + gap, circle}); }
QSize RadioRow::minimumSizeHint() const { return layout()->minimumSize().expandedTo({circle + gap, circle}); }
int RadioRow::heightForWidth(int width) const { return std::max(circle, layout()->heightForWidth(width)); }

void RadioRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const QColor tint = isChecked() ? Look::systemBlue(pal) : Look::ink(pal, Look::secondary);
    const QString symbol = isChecked() ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle");
    p.drawPixmap(QPointF(0, 1), Look::tinted(symbol, tint, circle, devicePixelRatioF()));
    if (hasFocus()) {
        p.setPen(QPen(Look::systemBlue(pal), 1.5));
        p.setBrush(Qt::NoBrush);
        // Inset by 0.75, half the pen's width, so the whole stroke lies inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
}
