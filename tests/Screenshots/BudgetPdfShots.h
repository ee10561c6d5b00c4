#pragma once
#include <QString>
#include <functional>

class QWidget;

// The budget's PDF pages painted onto pictures (they are always light): a
// first table page with the summary, a last page with the group totals, and
// a receipt page.
void budgetPdfStates(const std::function<void(QWidget&, const QString&)>& save);
