/*
 * Paints a capsule showing the current selection's title and opens a menu of the options. The
 * menu's actions stand in the order of options_, and markChecked pairs them by index. A pick in
 * the menu goes through setSelection and then emits selectionChosen; setSelection called directly
 * emits nothing.
 */
#include "VeskarUI/Kit/CapsuleMenu.h"

#include "VeskarUI/Kit/Look.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

CapsuleMenu::CapsuleMenu(Options options, const QVariant& selection, QWidget* parent)
    : QToolButton(parent), options_(std::move(options)), selection_(selection) {
    setPopupMode(QToolButton::InstantPopup);
    setFont(Look::font(13));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* menu = new QMenu(this);
    for (const auto& [title, value] : options_) {
        QAction* item = menu->addAction(title);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, value = value] {
            // Triggering a checkable action toggles it first, so picking the current option again
            // would leave it unticked; markChecked restores the tick.
            if (value == selection_) {
                markChecked();
                return;
            }
            // Stored before the signal, so a slot already reads the new selection.
            setSelection(value);
            emit selectionChosen(value);
        });
    }
    setMenu(menu);
    // Needs the menu set above, because markChecked reads its actions.
    setSelection(selection);
}

void CapsuleMenu::setSelection(const QVariant& selection) {
    selection_ = selection;
    markChecked();
    setAccessibleName(shownTitle());
    updateGeometry();
    update();
}

void CapsuleMenu::markChecked() {
    const QList<QAction*> items = menu()->actions();
    // setChecked does not emit triggered, so this cannot loop back into the handler.
    for (qsizetype i = 0; i < items.size(); ++i) items[i]->setChecked(options_[static_cast<size_t>(i)].second == selection_);
}

QString CapsuleMenu::shownTitle() const {
    for (const auto& [title, value] : options_) {
        if (value == selection_) return title;
    }
    // A selection that matches no option shows no title, and the capsule shrinks to 37 px.
    return {};
}

QSize CapsuleMenu::sizeHint() const {
    const QFontMetrics m(font());
    // Left margin, title, gap, chevrons, right margin. A 60 px title gives 97 px, with the
    // chevrons centred at 82.5 in paintEvent, which repeats these offsets: change both together.
    return QSize(12 + m.horizontalAdvance(shownTitle()) + 6 + 9 + 10, 28);
}

void CapsuleMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(capsule, Look::ink(palette(), isDown() ? 0.14 : 0.08));
    // A mouse click also gives focus, so the outline waits until the keyboard has moved focus in
    // this window.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(Look::systemBlue(palette()), 1.5));
        p.drawPath(capsule);
    }
    p.setPen(Look::ink(palette()));
    p.setFont(font());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(shownTitle());
    p.drawText(QRect(12, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
    // The chevron pair of a pop-up menu, secondary.
    const double cx = 12 + textWidth + 6 + 4.5;
    const double cy = height() / 2.0;
    p.setPen(QPen(Look::ink(palette(), Look::secondary), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{cx - 3, cy - 1.5}, {cx, cy - 4.5}, {cx + 3, cy - 1.5}}));
    p.drawPolyline(QPolygonF({{cx - 3, cy + 1.5}, {cx, cy + 4.5}, {cx + 3, cy + 1.5}}));
}
