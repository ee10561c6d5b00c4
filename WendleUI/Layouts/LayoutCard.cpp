/*
 * Shows a layout as a clickable card: diagram on top, then a one-line title and a wrapping
 * subtitle. heightForWidth() adds up the same pads, gaps and fonts that paintEvent() steps
 * through, so a change to one has to be made in the other or the subtitle is cut off or leaves a
 * gap.
 */
#include "WendleUI/Layouts/LayoutCard.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/TitleText.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace wendle {

namespace {

constexpr double kCardPad = 8, kCardSpacing = 10, kTextPad = 4, kLineGap = 3;
QFont cardTitleFont() { return planningFont(14, QFont::DemiBold); }
QFont subtitleFont() { return planningFont(12); }

double subtitleHeight(const QString& text, double width) {
    // The rectangle is far taller than a subtitle needs, so the wrapping at this width alone
    // decides the height.
    return QFontMetricsF(subtitleFont()).boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

}  // namespace

LayoutCard::LayoutCard(const QString& title, const QString& subtitle, LayoutDiagram::Plans plans, QWidget* parent)
    : QAbstractButton(parent), subtitle_(subtitle), plans_(std::move(plans)) {
    // The title is a name: shown as written, it gives the button no Alt key.
    setText(Texts::titleText(title));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The plain title, not the form that titleText() made for the button's text.
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int LayoutCard::heightForWidth(int width) const {
    const double inner = width - 2 * kCardPad;
    const double text = QFontMetricsF(cardTitleFont()).height() + kLineGap + subtitleHeight(subtitle_, inner - 2 * kTextPad);
    // From top to bottom: pad, diagram, gap, text, text pad, pad. At width 260 the diagram is 244
    // wide and the subtitle wraps at 236. Rounding up keeps the last line whole.
    return int(std::ceil(kCardPad + inner / LayoutDiagram::kAspect + kCardSpacing + text + kTextPad + kCardPad));
}

QSize LayoutCard::sizeHint() const { return {260, heightForWidth(260)}; }

void LayoutCard::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    // Shift+F10, for keyboards without a menu key: the card's menu, as a
    // secondary click in its middle opens it.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint middle = rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, mapToGlobal(middle), event->modifiers());
        // sendEvent() delivers before it returns, so the event can live on the stack.
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LayoutCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillRect(r, Planning::surface().in(this));
    const QRectF inner = r.adjusted(kCardPad, kCardPad, -kCardPad, -kCardPad);
    const QRectF diagram(inner.left(), inner.top(), inner.width(), inner.width() / LayoutDiagram::kAspect);
    LayoutDiagram::paint(p, diagram, plans_, this);

    const double textLeft = inner.left() + kTextPad, textWidth = inner.width() - 2 * kTextPad;
    double y = diagram.bottom() + kCardSpacing;
    const QFont title = cardTitleFont();
    const double titleHeight = QFontMetricsF(title).height();
    p.setFont(title);
    p.setPen(Planning::ink().in(this));
    // text() holds the button's form of the title, so it is read back before it is measured and
    // drawn.
    const QString shown = Texts::readTitle(text());
    p.drawText(QRectF(textLeft, y, textWidth, titleHeight), FittedText::leftInOwnDirection(shown) | Qt::AlignVCenter | Qt::TextSingleLine,
               FittedText::elidedLine(shown, title, textWidth));
    y += titleHeight + kLineGap;
    p.setFont(subtitleFont());
    p.setPen(Planning::inkSoft().in(this));
    p.drawText(QRectF(textLeft, y, textWidth, r.bottom() - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle_);

    p.setPen(QPen(Planning::edge().in(this), 0.5));
    // The diagram was painted with this same painter; a brush left set would make drawRect() fill
    // over the card.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.25, 0.25, -0.25, -0.25));
    // Drawn last, so the focus border covers the hairline; the inset of 1 keeps its full width of
    // 2 inside the card.
    if (hasFocus()) {
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
}

}  // namespace wendle
