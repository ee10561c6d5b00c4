#pragma once
#include <QString>
#include <functional>

class QWidget;

// The board search panel over a board, with hits and with none.
void searchStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
