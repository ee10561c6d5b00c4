#pragma once
#include <QString>
#include <functional>

class QWidget;

// The board screen's share panel (off, starting, live, out of date, failed,
// switching off) over an in-process share service, and the "Shared with
// clients" screen empty, full and with a row picked.
void shareStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
