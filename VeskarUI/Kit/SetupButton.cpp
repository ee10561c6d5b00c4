/*
 * Draws a rounded button with its own colours and title, taking clicks and the pressed state from
 * QAbstractButton. A paint reads the enabled, pressed and focus state afresh and passes it to
 * colours(). The text stays in its raw title form, with its ampersands, until it is drawn or asked
 * for through shownText().
 */
#include "VeskarUI/Kit/SetupButton.h"

#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

SetupButton::SetupButton(bool primary, const QString& text, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
    setText(text);
    setAccessibleName(text);
    setFont(Look::font(14, primary ? QFont::Medium : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Depends on its arguments alone, so a state's colours can be had without a button in that state.
// Disabled wins over pressed: a primary button that is both gets the 0.4 fill, not 0.8.
auto SetupButton::colours(bool primary, bool enabled, bool pressed, const QPalette& palette) -> Colours {
    Colours c;
    if (primary) {
        c.text = QColor(255, 255, 255);
        c.text.setAlphaF(enabled ? 1.0f : 0.6f);
        c.fill = Look::systemBlue(palette);
        c.fill.setAlphaF(!enabled ? 0.4f : pressed ? 0.8f : 1.0f);
        c.border = Qt::transparent;
    } else {
        c.text = Look::ink(palette, enabled ? 1.0 : 0.4);
        c.fill = Look::ink(palette, pressed && enabled ? 0.14 : 0.08);
        c.border = Look::ink(palette, 0.12);
    }
    return c;
}

// Measured on the uncut text: a primary title 100 px wide asks for 100 + 2 * 20 = 140 by 44. As
// the minimum hint is the same, the title is cut only where something else forces the button
// narrower.
QSize SetupButton::sizeHint() const {
    const QFontMetrics m(font());
    return QSize(m.size(Qt::TextShowMnemonic, text()).width() + 2 * padding(), 44);
}

int SetupButton::padding() const { return primary_ ? 20 : 18; }

QString SetupButton::drawnText() const {
    // A title wider than the button (one naming a long drive name) is cut at its end.
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width() - 2 * padding(), Qt::TextShowMnemonic);
}

QString SetupButton::shownText() const {
    // drawnText() keeps "&&" because drawText() must still read it as a title; a reader gets it
    // folded, "Save && Quit" as "Save & Quit".
    QString shown = drawnText();
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void SetupButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Colours c = colours(primary_, isEnabled(), isDown(), palette());
    // Half a pixel in, so that the 1 px outline falls within the widget instead of being clipped
    // at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 9, 9);
    p.fillPath(shape, c.fill);
    p.setPen(QPen(c.border, 1.0));
    p.drawPath(shape);
    p.setPen(c.text);
    p.setFont(font());
    // Read as a button title: "&&" is one ampersand.
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, drawnText());
    // The focus ring shows only once the window has seen focus moved by the keyboard, so a mouse
    // click alone doesn't bring it out.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPainterPath ring;
        ring.addRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
        p.setPen(QPen(primary_ ? QColor(255, 255, 255, 200) : Look::systemBlue(palette()), 2.0));
        p.drawPath(ring);
    }
}

QHBoxLayout* trailingButtons(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}
