#pragma once
#include <QString>
#include <functional>

class QWidget;

// The sort window in each of its states (the columns, the footer's rows, the
// result), over a real model, a test home folder and real ext4 working
// drives, each handed to `save`.
void sortWindowStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
