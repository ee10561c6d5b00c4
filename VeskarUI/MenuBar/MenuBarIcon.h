#pragma once
#include "VeskarModel/MenuBarState.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>

class QPainter;

// The program's tray glyph, a "b" with a status mark at its lower right,
// designed on a grid of 108 × 100 units (y down) and drawn at 0.16 points a
// unit: 17.28 × 16 points. One routine draws it for the tray, the template
// and preview pictures, the intro's snippet and the application icon. Arcs
// start at twelve o'clock and grow clockwise.
namespace MenuBarIcon {

inline constexpr double width = 17.28;
inline constexpr double height = 16;
inline constexpr double unit = 0.16;  // points per grid unit
// The mark's centre on the grid.
inline constexpr double markX = 93;
inline constexpr double markY = 82;

// Draws on the grid (the painter maps grid units already): the stem and bowl
// in `glyph`, then the mark scaled by `markScale` about its centre: the dim
// track and the arc of progress in `glyph`, the red ring of `missing` and the
// green dot of `backed`. `coloured` false leaves the red ring and green dot
// out (the template form, whose colour a desktop would tint).
void paintGrid(QPainter& p, const MenuBarState& state, const QColor& glyph, double markScale = 1.0,
               bool coloured = true);
// The glyph fitted into `area`, keeping its proportions, centred.
void paint(QPainter& p, const QRectF& area, const MenuBarState& state, const QColor& glyph, double markScale = 1.0);

// The template picture: 17.28 × 16 points at `pixelRatio`, black glyph,
// only the progress ring as its mark.
QImage templateImage(const MenuBarState& state, double pixelRatio = 2);
// The mark on a patch of panel, 28 × 24 points times `scale`: a 0.16 grey
// patch with a white glyph when `dark`, else 0.93 grey with a black one.
QImage preview(const MenuBarState& state, bool dark, double scale, double markScale = 1.0);
// The application-icon bitmap, `pixels` square: a white rounded tile with a
// soft shadow and the glyph with its green dot. Empty for a size below 1.
QImage appIcon(int pixels);

// One full-colour tray picture, `side` pixels square, the glyph centred.
QImage trayImage(const MenuBarState& state, bool whiteGlyph, int side, double markScale = 1.0);
// The tray icon: that picture at the sizes panels ask for.
QIcon trayIcon(const MenuBarState& state, bool whiteGlyph, double markScale = 1.0);

// The pop of a mark turning green: its scale `t` seconds after it started
// (0.3 → 1.35 at 0.22 s → 1.0 at 0.4 s; 1.0 from then on).
double popScale(double t);
inline constexpr double popSeconds = 0.4;
inline constexpr int popFrames = 12;

}  // namespace MenuBarIcon
