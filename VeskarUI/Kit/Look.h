#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <optional>

class QWidget;

// The offload area's look: its colours, fonts, icons and the process-wide
// switches the main window reads. Sizes are in pixels (1 pt = 1 px).
namespace Look {

// Process-wide switches, set once before the first window opens.
// There is no glass look on this platform: the plain forms are always used.
inline bool glassDisabled = true;
inline bool sidebarWordmark = false;
inline bool settingsInSidebar = false;

// Fixed colours, made once.
const QColor& statusGreen();      // 52, 199, 89
const QColor& statusRed();        // 255, 59, 48
const QColor& darkStatusGreen();  // 26, 107, 45
const QColor& darkStatusRed();    // 176, 32, 26
const QColor& noteInk();          // 29, 29, 31
// The system tray icon's red ring and green dot (also the snippet's).
const QColor& trayRed();          // 255, 69, 58
const QColor& trayGreen();        // 48, 209, 88
QColor systemBlue(const QPalette& palette);  // the palette's highlight

// Dark when the palette's window colour is dark (lightness below one half).
bool isDark(const QPalette& palette);
// One of the two colours for the palette being drawn.
QColor adaptiveColor(const QPalette& palette, const QColor& dark, const QColor& light);
// The set-up pages' colours: the blue of changing parts and notes (0.05, 0.36,
// 0.80 light; 0.61, 0.80, 1.0 dark), the pale fill behind them (0.89, 0.94, 1.0;
// 0.086, 0.19, 0.31) and the fill of panels (white 0.965; 0.145, 0.149, 0.169).
QColor accentBlue(const QPalette& palette);
QColor pickedFill(const QPalette& palette);
QColor tileFill(const QPalette& palette);
// The sidebar's background: grey 0.165 dark, 0.957 light.
QColor sidebarBackground(const QPalette& palette);
// The palette's text colour at the given opacity (the "secondary" and "tertiary" styles).
QColor ink(const QPalette& palette, double opacity = 1.0);
inline constexpr double secondary = 0.55;
inline constexpr double tertiary = 0.3;

// The system font at a size in pixels and a weight.
QFont font(double px, QFont::Weight weight = QFont::Normal);
// The same with tabular digits (every digit one width).
QFont digitsFont(double px, QFont::Weight weight = QFont::Normal);

// A tooltip that shows its text literally, even text that looks like markup.
QString plainTip(const QString& text);

// A window title that reads as its text is stored: on one line, and a "[*]" in
// it kept rather than taken for the window's not-saved mark.
QString plainTitle(const QString& text);

// Symbols by name: "sdcard", "externaldrive", "laptopcomputer", "eject", "chevron.left",
// "chevron.right", "checkmark", "clock", "minus", "externaldrive.badge.questionmark",
// "gearshape", "arrow.down.circle", "testtube.2", "folder.fill", "doc", "film", "photo", "waveform",
// "exclamationmark.circle.fill", "checkmark.circle.fill", "minus.circle.fill",
// "clock.badge.exclamationmark", "externaldrive.badge.checkmark", "exclamationmark.triangle.fill",
// "lock.fill", "lock", "info.circle", "plus.rectangle.on.folder", "arrow.up", "arrow.down", "xmark", "plus",
// "video", "airplane", "calendar", "plus.circle", "text.redaction", "arrow.clockwise", "exclamationmark.triangle",
// "arrow.triangle.2.circlepath".
// The desktop theme's icon of the same meaning where there is one, else the
// symbol drawn for this program.
QIcon icon(const QString& symbol);
// The symbol drawn for this program in one colour, `px` pixels square. A mark
// on a filled shape (the "!" of a filled triangle) is white, or `mark` when given.
QPixmap tinted(const QString& symbol, const QColor& colour, int px, qreal scale = 1.0,
               const std::optional<QColor>& mark = std::nullopt);
// The theme name the symbol maps to.
QString themeName(const QString& symbol);

}  // namespace Look
