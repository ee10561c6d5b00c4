#pragma once
#include <QString>
#include <functional>

class QWidget;

// The shoot sheets in each of their states, over a real model (and, where the
// machine allows it, a real ext4 working drive), each handed to `save`.
void shootSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
