/*
 * Draws one starter card and turns clicks, keys and file drops into its action. Clicks, Return and
 * Enter end in the button's clicked signal, while dropped files go to the callback given to
 * takeDrops(). The drag handlers share the highlight flag with paintEvent(), which shows it with
 * the same blue border as keyboard focus.
 */
#include "WendleUI/HomeView/StarterChoice.h"
#include "WendleUI/Small/CopyDrop.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/HomeDrop.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace wendle {

namespace {
constexpr int kStarterPad = 18;
}

StarterChoice::StarterChoice(Facts facts, QWidget* parent) : QAbstractButton(parent), facts_(std::move(facts)) {
    setFixedSize(190 + 2 * kStarterPad, 118 + 2 * kStarterPad);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Read from facts_, as the constructor's own argument has been moved from by now.
    setAccessibleName(facts_.title);
    setAccessibleDescription(facts_.subtitle);
}

void StarterChoice::takeDrops(std::function<bool(const QList<QUrl>&)> drop) {
    drop_ = std::move(drop);
    // Tests the member, since the argument is moved from; an empty callback turns drops off again.
    setAcceptDrops(bool(drop_));
}

void StarterChoice::setHighlight(bool on) {
    highlight_ = on;
    update();
}

void StarterChoice::dragEnterEvent(QDragEnterEvent* event) {
    if (!drop_ || !carriesPlaces(event->mimeData()) || !acceptAsCopy(event)) return;
    setHighlight(true);
}

void StarterChoice::dragLeaveEvent(QDragLeaveEvent*) { setHighlight(false); }

void StarterChoice::keyPressEvent(QKeyEvent* event) {
    // A held key clicks once: its repeats go to the base class, with the other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void StarterChoice::dropEvent(QDropEvent* event) {
    // Cleared first and on every path, because Qt sends no leave event after a drop.
    setHighlight(false);
    if (!drop_ || !carriesPlaces(event->mimeData())) return;
    // The callback runs only for an accepted drop; if it gives false, the event is ignored after
    // all.
    if (!acceptAsCopy(event) || !drop_(event->mimeData()->urls())) event->ignore();
}

void StarterChoice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillRect(r, Planning::surface().in(this));
    p.setPen(QPen(Planning::edge().in(this), 0.5));
    p.drawRect(r.adjusted(0.25, 0.25, -0.25, -0.25));
    const QColor blue = Planning::systemBlue(palette());
    if (highlight_ || hasFocus()) {
        p.setPen(QPen(blue, 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    const QRectF inner = r.adjusted(kStarterPad, kStarterPad, -kStarterPad, -kStarterPad);
    p.drawPixmap(QPointF(inner.left(), inner.top()), Look::tinted(facts_.symbol, blue, 20, devicePixelRatioF()));
    // 20 for the symbol and two gaps of 6: the title starts 50 below the card's top, pad included.
    double y = inner.top() + 20 + 6 + 6;
    const QFont title = planningFont(14, QFont::DemiBold);
    p.setFont(title);
    p.setPen(Planning::ink().in(this));
    const double titleHeight = QFontMetricsF(title).height();
    p.drawText(QRectF(inner.left(), y, inner.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, facts_.title);
    y += titleHeight + 6;
    p.setFont(planningFont(12));
    p.setPen(Planning::inkSoft().in(this));
    p.drawText(QRectF(inner.left(), y, inner.width(), inner.bottom() - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               facts_.subtitle);
}

}  // namespace wendle
