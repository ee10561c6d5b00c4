#include "VeskarUI/Kit/LinkButton.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TitleText.h"

#include <QPainter>

LinkButton::LinkButton(const QString& text, double px, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setAccessibleName(Texts::readTitle(text));
    setFont(Look::font(px));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics m(font());
    return QSize(m.horizontalAdvance(Texts::readTitle(text())) + 4, m.height() + 2);
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A link that does nothing now is not drawn as one.
    QColor ink = isEnabled() ? Look::systemBlue(palette()) : Look::ink(palette(), Look::tertiary);
    if (isDown()) ink.setAlphaF(0.7f);
    p.setPen(ink);
    p.setFont(font());
    // Given less room than its text, the link shows as much as fits.
    const bool cut = width() < sizeHint().width();
    // A cut link is read whole from its tip (unless it has a tip of its own).
    const QString shown = Texts::readTitle(text());
    const QString whole = Look::plainTip(shown);
    if (cut && toolTip().isEmpty()) setToolTip(whole);
    if (!cut && toolTip() == whole) setToolTip({});
    p.drawText(rect(), Qt::AlignCenter, cut ? QFontMetrics(font()).elidedText(shown, Qt::ElideRight, width() - 4) : shown);
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(Look::systemBlue(palette()), 1.0));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
