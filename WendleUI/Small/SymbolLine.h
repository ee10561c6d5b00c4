#pragma once
#include "WendleUI/Colours/PlanningPalette.h"

#include <QWidget>

class SymbolLabel;

namespace wendle {

class PlanningLabel;

// A symbol before a line of text, both in one planning colour at the text's
// size: the text wraps beside the symbol, which stays level with its first line.
class SymbolLine final : public QWidget {
    Q_OBJECT
public:
    SymbolLine(const QString& symbol, const QString& text, double size, const AppearanceColour& colour,
               QWidget* parent = nullptr);
    QString text() const;
    SymbolLabel* symbol() const { return symbol_; }
    PlanningLabel* words() const { return words_; }

private:
    SymbolLabel* symbol_;
    PlanningLabel* words_;
};

}  // namespace wendle
