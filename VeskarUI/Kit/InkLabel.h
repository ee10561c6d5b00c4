#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// A plain-text label in one colour that wraps onto as many lines as it needs
// (never cut): the set-up pages' sentences, which may hold drive and folder names.
QLabel* inkLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
