#pragma once
#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

class QPainter;
class QRectF;

namespace wendle {

// How a card is painted in its fill. A fill of the palette or of the user's
// own is the card's background, and its content takes the dark scheme when the
// fill is dark (luminance under one half) and the light scheme otherwise,
// whatever the window's; "none" is no background and no edge; no fill, or one
// that is neither a key nor a readable colour, is the plain `surface` card in
// the window's scheme. Every card has a half-point edge drawn inside it.
class CardSurface {
public:
    explicit CardSurface(std::optional<QString> fill, std::optional<double> minHeight = std::nullopt);

    // "none": the content stands on the board.
    bool bare() const { return bare_; }
    // The fill is a colour (palette key or readable "#RRGGBB").
    bool coloured() const { return colour_.has_value(); }
    // A coloured fill whose luminance is under one half.
    bool dark() const { return dark_; }

    // What the card is drawn with in a window (or on a board) of the given
    // scheme: its background and edge (none for a bare card) and whether its
    // content takes the dark scheme.
    std::optional<QColor> background(bool darkWindow) const;
    std::optional<QColor> edge(bool darkWindow) const;
    bool darkContent(bool darkWindow) const;
    // The palette the content is drawn with, from the window's.
    QPalette palette(const QPalette& window) const;
    // At least the minimum height, when there is one.
    double height(double content) const;
    // Background and edge of the card's rectangle, its corners rounded by `radius`.
    void paint(QPainter& painter, const QRectF& card, bool darkWindow, double radius = 0) const;

    static constexpr double kEdgeWidth = 0.5;

private:
    bool bare_ = false;
    bool dark_ = false;
    std::optional<QColor> colour_;
    std::optional<double> minHeight_;
};

}  // namespace wendle
