#pragma once
#include <QString>
#include <functional>

class QWidget;

// The planning area's introduction: the what's-new window, the intro's two
// planning pages and the sample board at its two widths, each handed to
// `save`. The application's palette decides light or dark (`suffix` names it).
void wendleIntroStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
