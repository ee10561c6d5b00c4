/*
 * Turns a card's fill into one of three states, bare, coloured or plain, once in the constructor;
 * the other methods derive colours, palette and height from that without changing it. A bare card
 * yields no colours, a coloured one ignores the window's scheme, and a plain one follows it.
 * paint() draws from the same background and edge that callers can ask for.
 */
#include "WendleUI/Colours/CardSurface.h"

#include "WendleCore/Board/Palette.h"
#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>

namespace wendle {

namespace {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// The planning colours of one scheme, whatever the window's.
QPalette scheme(const QPalette& window, bool dark) {
    // Starts from the window's palette, so roles not set below keep the window's colours.
    QPalette p = window;
    const auto pick = [dark](const AppearanceColour& c) { return dark ? c.dark : c.light; };
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, pick(Planning::page()));
        p.setColor(group, QPalette::Base, pick(Planning::surface()));
        p.setColor(group, QPalette::Button, pick(Planning::surface()));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, pick(Planning::ink()));
        p.setColor(group, QPalette::PlaceholderText, pick(Planning::inkFaint()));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, pick(Planning::page()));
    p.setColor(QPalette::Disabled, QPalette::WindowText, pick(Planning::inkFaint()));
    p.setColor(QPalette::Disabled, QPalette::Text, pick(Planning::inkFaint()));
    return p;
}

}  // namespace

CardSurface::CardSurface(std::optional<QString> fill, std::optional<double> minHeight) : minHeight_(minHeight) {
    // Tested before the palette lookup; colour_ stays empty, so a bare card does not count as
    // coloured.
    if (fill == Palette::noCard) {
        bare_ = true;
        return;
    }
    const std::optional<Palette::Swatch> swatch = Palette::fill(fill);
    if (!swatch) return;
    // A swatch whose hex cannot be read falls back to white.
    const Palette::Rgb rgb = Palette::rgb(swatch->hex).value_or(Palette::Rgb{1, 1, 1});
    colour_ = QColor::fromRgbF(float(rgb.r), float(rgb.g), float(rgb.b));
    dark_ = Palette::isDarkFill(fill);
}

std::optional<QColor> CardSurface::background(bool darkWindow) const {
    if (bare_) return std::nullopt;
    if (colour_) return *colour_;
    return darkWindow ? Planning::surface().dark : Planning::surface().light;
}

std::optional<QColor> CardSurface::edge(bool darkWindow) const {
    if (bare_) return std::nullopt;
    // The edge is a faint overlay that contrasts with the fill: 12 % white on a dark one, 10 %
    // black on a light one.
    if (colour_) return dark_ ? withAlpha(Qt::white, 0.12) : withAlpha(Qt::black, 0.1);
    return darkWindow ? Planning::edge().dark : Planning::edge().light;
}

// Bare and plain cards both have no colour_, so their content follows the window.
bool CardSurface::darkContent(bool darkWindow) const { return colour_ ? dark_ : darkWindow; }

QPalette CardSurface::palette(const QPalette& window) const {
    if (!colour_) return window;
    QPalette p = scheme(window, dark_);
    // Must come after scheme(), which sets Base to the plain surface colour.
    p.setColor(QPalette::Base, *colour_);
    return p;
}

// With a minimum of 80, content of 50 gives 80 and content of 120 gives 120.
double CardSurface::height(double content) const { return minHeight_ ? std::max(content, *minHeight_) : content; }

void CardSurface::paint(QPainter& painter, const QRectF& card, bool darkWindow, double radius) const {
    const auto fill = background(darkWindow);
    const auto line = edge(darkWindow);
    if (!fill || !line) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*fill);
    painter.drawRoundedRect(card, radius, radius);
    painter.setPen(QPen(*line, kEdgeWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the width, 0.25, and the line's
    // outer side meets the card's border. A radius of 8 becomes 7.75 to stay concentric; the
    // default radius of 0 would become negative and is held at 0.
    const double inset = kEdgeWidth / 2;
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
                            std::max(0.0, radius - inset));
    painter.restore();
}

}  // namespace wendle
