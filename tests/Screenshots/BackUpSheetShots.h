#pragma once
#include <QString>
#include <functional>

class QWidget;

// The back-up sheet in each of its states (the where page, the browser, the
// plan working out, the plan, a problem), over a real model and real ext4
// drives where the machine allows them, each handed to `save`.
void backUpSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
