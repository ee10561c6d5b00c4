/*
 * Paints one step as a capsule with a round badge and a title, all drawn from the StepItem last
 * given to setItem(). That call also sets the enabled state and the spoken name, so what is seen,
 * clicked and read aloud comes from the same item. The page is fixed at construction and supplies
 * the title and the number.
 */
#include "VeskarUI/Setup/StepButton.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>

using State = WizardTexts::StepItem::State;

StepButton::StepButton(WizardTexts::Page page, QWidget* parent) : QAbstractButton(parent), page_(page) {
    setText(WizardTexts::FolderSetup::title(page));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Gives the button a spoken name and an enabled state from a default item until the owner
    // sends a real one.
    setItem({});
}

void StepButton::setItem(const WizardTexts::StepItem& item) {
    item_ = item;
    setEnabled(item.enabled);
    setAccessibleName(WizardTexts::stepSpoken(page_, item));
    updateGeometry();
    update();
}

QFont StepButton::titleFont() const {
    return Look::font(12, item_.state == State::current ? QFont::DemiBold : QFont::Normal);
}

// Measured in the demi-bold font whatever the state, so the bar doesn't shift when a step becomes
// current. The sum is left margin, badge, gap, title and right margin: a title 50 wide gives 3 +
// 18 + 6 + 50 + 8 = 85.
QSize StepButton::sizeHint() const {
    const QFontMetrics m(Look::font(12, QFont::DemiBold));
    return QSize(3 + 18 + 6 + m.horizontalAdvance(text()) + 8, 24);
}

void StepButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QPalette& pal = palette();
    const QColor blue = Look::systemBlue(pal);
    // Half a pixel in on each side, so the outline isn't cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (item_.state == State::current) {
        QColor tint = blue;
        tint.setAlphaF(0.1f);
        p.fillPath(capsule, tint);
    }
    // The ring shows only once the keyboard has moved the focus in this window, so a mouse click
    // doesn't draw it.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(blue, 1.5));
        p.drawPath(capsule);
    }
    const QRectF badge(3, (height() - 18) / 2.0, 18, 18);
    QPainterPath circle;
    circle.addEllipse(badge);
    // The pen set for current and ahead also draws the number below. Done sets none, since its
    // mark is a pixmap.
    switch (item_.state) {
    case State::current:
        p.fillPath(circle, blue);
        p.setPen(Qt::white);
        break;
    case State::done: {
        QColor green = Look::statusGreen();
        green.setAlphaF(0.18f);
        p.fillPath(circle, green);
        break;
    }
    case State::ahead:
        p.setPen(QPen(Look::ink(pal, 0.2), 1.0));
        p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(Look::ink(pal, Look::secondary));
        break;
    }
    if (item_.state == State::done) {
        const QPixmap mark = Look::tinted(QStringLiteral("checkmark"), Look::statusGreen(), 10, devicePixelRatioF());
        p.drawPixmap(QPointF(badge.center().x() - 5, badge.center().y() - 5), mark);
    } else {
        p.setFont(Look::font(10.5, QFont::DemiBold));
        p.drawText(badge, Qt::AlignCenter, QString::number(static_cast<int>(page_) + 1));
    }
    p.setFont(titleFont());
    p.setPen(item_.state == State::current ? Look::ink(pal) : Look::ink(pal, Look::secondary));
    p.drawText(QRectF(badge.right() + 6, 0, width() - badge.right() - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}
