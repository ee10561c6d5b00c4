#pragma once
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QLabel;
class QPalette;
class QWidget;

// A plain-text label in one colour that wraps onto as many lines as it needs
// (never cut): the set-up pages' sentences, which may hold drive and folder names.
QLabel* inkLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
// The same in the palette's text colour at an opacity (1.0, Look::secondary,
// Look::tertiary), or in a colour drawn from the palette: it follows the
// appearance in force, also when that changes while the label shows.
QLabel* inkLabel(const QString& text, const QFont& font, double opacity, QWidget* parent = nullptr);
QLabel* inkLabel(const QString& text, const QFont& font, std::function<QColor(const QPalette&)> colour,
                 QWidget* parent = nullptr);
