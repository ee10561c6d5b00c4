#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The pieces the rows of the backup progress window share.
namespace BackupWindowPieces {

// A one-pixel line inset 62 px from the leading edge.
QFrame* divider(QWidget* parent);
// Lays out a row of the window: the divider above it (returned in `divider`),
// then, padded 16 px left and right and 12 px above and below, the drive
// symbol in a 34 px column and 12 px on, the column returned, its lines
// `spacing` px apart.
QVBoxLayout* rowColumn(QWidget* row, QFrame*& divider, int spacing);
// One line of text in the system font at that size, semibold or secondary,
// with digits of one width for figures.
QLabel* label(int points, bool semibold, bool secondary, QWidget* parent);
// A borderless 15 px round symbol button, reachable with Tab.
QToolButton* roundButton(QWidget* parent);

}  // namespace BackupWindowPieces
