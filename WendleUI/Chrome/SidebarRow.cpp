/*
 * Keeps one sidebar row's facts and paints the whole row from them. setFacts is the single way in,
 * used by the constructor too: it stores the facts, brings the enabled state and accessible texts
 * into line, reports a changed selection and asks for a repaint. Painting then works inwards from
 * both ends, and the title gets the width that is left.
 */
#include "VeskarUI/Kit/FittedText.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/Chrome/SidebarRowAccessible.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace wendle {

namespace {
QString soonText() { return QStringLiteral("Soon"); }
}  // namespace

SidebarRow::SidebarRow(Facts facts, std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    // Installed before anything can ask for this row's accessible interface; repeated calls do
    // nothing more.
    SidebarRowAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    ReturnPress::on(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    setFacts(std::move(facts));
}

void SidebarRow::setFacts(Facts facts) {
    // Read before the facts are replaced, since the comparison below needs the old selection.
    const bool wasOn = facts_.on;
    facts_ = std::move(facts);
    setEnabled(!facts_.soon);
    setAccessibleName(facts_.title);
    setAccessibleDescription(facts_.count ? countText(*facts_.count) : QString());
    if (facts_.on != wasOn && QAccessible::isActive()) {
        QAccessible::State changed;
        // In a state change event a set flag means "this state changed", not its new value, so it
        // is true for deselecting as well. The new value is read from the interface's state(),
        // which is why facts_ is stored first.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

QString SidebarRow::countText(qint64 count) { return QString::number(count); }

QSize SidebarRow::sizeHint() const { return {180, 30}; }

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (facts_.on) {
        QPainterPath path;
        path.addRoundedRect(r, 8, 8);
        p.fillPath(path, Planning::edge().in(this));
    }
    if (hasFocus()) {
        // Insetting by half the 1.5 pen keeps the whole stroke inside the widget, where it is not
        // clipped.
        p.setPen(QPen(Planning::systemBlue(palette()), 1.5));
        p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 7.5, 7.5);
    }
    double x = 8;
    const double mid = r.center().y();
    if (!facts_.icon.isEmpty()) {
        const int px = 15;
        const QPixmap icon = Look::tinted(facts_.icon, Planning::inkSoft().in(this), px, devicePixelRatioF());
        p.drawPixmap(QPointF(x + (18 - px) / 2.0, mid - px / 2.0), icon);
    }
    // The icon's column is reserved even without an icon, so titles line up at 8 + 18 + 9 = 35. In
    // a row 180 wide with neither tag nor count, the title has 172 - 35 = 137.
    x += 18 + 9;
    double right = r.right() - 8;
    if (facts_.soon) {
        const QFont f = planningFont(10.5);
        const double w = QFontMetricsF(f).horizontalAdvance(soonText());
        p.setFont(f);
        p.setPen(Planning::inkFaint().in(this));
        p.drawText(QRectF(right - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, soonText());
        // What is drawn at the right end moves the limit left by its width and a gap of 9, so a
        // count stands to the left of the tag.
        right -= w + 9;
    }
    if (facts_.count) {
        const QFont f = Look::digitsFont(11.5);
        const QString text = countText(*facts_.count);
        const double w = QFontMetricsF(f).horizontalAdvance(text);
        p.setFont(f);
        p.setPen(Planning::inkFaint().in(this));
        p.drawText(QRectF(right - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, text);
        right -= w + 9;
    }
    // In a very narrow row `right` can fall below `x`; the width is then zero rather than
    // negative.
    const FittedText title = FittedText::fit(facts_.title, planningFont(13), std::max(0.0, right - x), 11);
    p.setFont(title.font);
    p.setPen((facts_.soon ? Planning::inkFaint() : Planning::ink()).in(this));
    p.drawText(QRectF(x, r.top(), std::max(0.0, right - x), r.height()), Qt::AlignVCenter | Qt::AlignLeft, title.text);
}

}  // namespace wendle
