/*
 * Leaves the painting to QLineEdit while the text fits or the field has the focus, and otherwise
 * draws the frame and a shortened copy itself. The stored text is never altered; the cut exists
 * only on screen.
 */
#include "WendleUI/Small/MiddleCutField.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace wendle {

namespace {

// The room a line edit keeps on each side of its text, inside its margins.
constexpr int kInnerMargin = 2;

}  // namespace

MiddleCutField::MiddleCutField(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

// The style's contents rectangle, less the text margins and 2 more on each side. Measuring and
// drawing both use it, so the cut text fits exactly where it is drawn.
QRect MiddleCutField::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(textMargins()).adjusted(kInnerMargin, 0, -kInnerMargin, 0);
}

QString MiddleCutField::shownText() const {
    if (hasFocus()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textRoom().width());
}

void MiddleCutField::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) return QLineEdit::paintEvent(event);
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    p.setFont(font());
    // An enabled field takes the active colours even when its window is inactive.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(textRoom(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace wendle
