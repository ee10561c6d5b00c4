#pragma once
#include <QString>
#include <functional>

class QWidget;

// The budget section on the board over a real planning model and store: as it
// is kept, on a dark sheet, over budget, as a client sees it, and an amount
// being typed.
void budgetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
