#pragma once
#include <QString>
#include <functional>

class QWidget;

// The board search panel over a board: with hits (also long ones, and the list
// scrolled to its end), with a long query, and with none.
void searchStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
