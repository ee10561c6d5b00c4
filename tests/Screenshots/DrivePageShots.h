#pragma once
#include <QString>
#include <functional>

class QWidget;

// The drive pages: a working drive loading, plugged, browsed into folders,
// with backup marks, beside many cards and unplugged; a backup drive plugged
// and empty, and unplugged.
void drivePageStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
