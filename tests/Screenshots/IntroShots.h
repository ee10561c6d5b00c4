#pragma once
#include <QString>
#include <functional>

class QWidget;

// The first-run intro's pages in their main states, and the page for a folder
// on this computer outside the intro, each handed to `save`. The
// application's palette decides light or dark (`suffix` names it).
void introStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
