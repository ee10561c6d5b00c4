#pragma once
#include <QString>
#include <functional>

class QWidget;

// A note being written with two misspelt words marked, and the spelling menu
// open over one of them.
void spellingStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
