#pragma once
#include <QString>
#include <functional>

class QWidget;

// The crop-and-turn sheet over a real planning model and store at each of
// its aspect choices, a turned shot frame, and a row of colours taken from a
// picture card on the board.
void cropAndColourStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
