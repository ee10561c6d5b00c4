#pragma once
#include <QString>
#include <functional>

class QWidget;

// The call sheet of a logistics section over a real planning model and store:
// written in, on a dark fill, a row picked, a row typed in, every row deleted,
// and the sheet as a client sees it.
void callSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
