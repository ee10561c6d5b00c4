#pragma once
#include <QString>

class QAbstractButton;

namespace wendle {

// A half of a switch drawn as buttons side by side: the chosen half filled
// with the accent, its words in the picked text's colour, in either
// appearance (the style's own pressed look hardly shows in dark). `padding`
// is the buttons' own, as a style sheet writes it; `filled` gives the halves
// not chosen the button colour, else they show what lies behind them.
struct SwitchSegment {
    static void style(QAbstractButton& button, const QString& padding, bool filled);
};

}  // namespace wendle
