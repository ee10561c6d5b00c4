#pragma once
#include <QString>
#include <functional>

class QWidget;

// The budget's customise panel (as it opens, and with the summary off) and
// the receipt viewer on a photo and on a PDF, over a real planning model and
// store.
void budgetPanelStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
