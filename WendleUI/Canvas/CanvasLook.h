#pragma once
#include <QColor>

namespace wendle {

// The colours the board's content is drawn in: the window's appearance, or
// the dark one when the board's backdrop is dark.
struct CanvasLook {
    bool dark = false;

    static CanvasLook forAppearance(bool dark) { return CanvasLook{dark}; }
    QColor ink() const { return dark ? QColor(0xF5, 0xF5, 0xF7) : QColor(0x1D, 0x1D, 0x1F); }
    QColor dimInk() const { return dark ? QColor(0x63, 0x63, 0x69) : QColor(0xA1, 0xA1, 0xA6); }
    QColor raised() const { return dark ? QColor(0x25, 0x26, 0x2B) : QColor(0xFF, 0xFF, 0xFF); }
    QColor secondary() const { return dark ? QColor(0x98, 0x98, 0x9F) : QColor(0x6E, 0x6E, 0x73); }
    QColor muted() const { return dark ? QColor(0x2C, 0x2D, 0x32) : QColor(0xED, 0xED, 0xF0); }
    QColor paleBlue() const { return dark ? QColor(0x16, 0x30, 0x4F) : QColor(0xE8, 0xF1, 0xFE); }
    QColor accent() const { return dark ? QColor(0x9C, 0xCC, 0xFF) : QColor(0x0B, 0x5C, 0xCC); }
    static QColor red() { return QColor(0xFF, 0x3B, 0x30); }
    QColor hairline() const { return dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 36); }
    // The grey bars that stand for text too small to read.
    QColor bars() const { return dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 30); }
    static QColor pick() { return QColor(0x0A, 0x84, 0xFF); }
    bool operator==(const CanvasLook&) const = default;
};

}  // namespace wendle
