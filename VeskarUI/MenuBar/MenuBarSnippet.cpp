/*
 * Paints a fixed-size sample of a panel from MenuBarIcon's grid drawing and a constant clock text.
 * sizeHint() and paintEvent() build on the same paddings and font, so a change to one layout has
 * to be made in the other.
 */
#include "VeskarUI/MenuBar/MenuBarSnippet.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/MenuBarIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

const QString sampleClock = QStringLiteral("Tue 10:05");
constexpr double snippetPadX = 10;
constexpr double snippetPadY = 4;
constexpr double snippetGap = 10;

}  // namespace

MenuBarSnippet::MenuBarSnippet(const MenuBarState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("menuBarSnippet"));
    setFont(Look::font(12));
    setAccessibleName(sampleClock);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MenuBarSnippet::setState(const MenuBarState& state) {
    // An equal state costs no repaint. A new one needs no new layout either, as the size does not
    // depend on the state.
    if (state == state_) return;
    state_ = state;
    update();
}

QSize MenuBarSnippet::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Comes to 47.28 plus the text's width, rounded up below so that the clock is not cut short.
    const double w = snippetPadX + MenuBarIcon::width + snippetGap + metrics.horizontalAdvance(sampleClock) + snippetPadX;
    const double h = snippetPadY + std::max(MenuBarIcon::height, metrics.height()) + snippetPadY;
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QRectF MenuBarSnippet::glyphRect() const {
    return QRectF(snippetPadX, (height() - MenuBarIcon::height) / 2, MenuBarIcon::width, MenuBarIcon::height);
}

void MenuBarSnippet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::ink(palette(), 0.06));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    const QColor glyph = Look::isDark(palette()) ? Qt::white : Qt::black;
    const QRectF area = glyphRect();
    p.save();
    p.translate(area.topLeft());
    // The area is exactly 17.28 × 16, the grid at its natural unit, so plain scaling fills it
    // without the fitting that MenuBarIcon::paint() does.
    p.scale(MenuBarIcon::unit, MenuBarIcon::unit);
    MenuBarIcon::paintGrid(p, state_, glyph);
    p.restore();
    p.setPen(Look::ink(palette()));
    p.setFont(font());
    const QRectF text(area.right() + snippetGap, 0, width() - area.right() - snippetGap - snippetPadX, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, sampleClock);
}
