#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// What a person would see as broken in a drawn view: a label whose text does
// not fit its box and is not cut with "…" and given whole as its tip (a
// one-line label that runs past its right edge, a wrapping one whose lines run
// past its bottom), a button whose title does not fit it, and two widgets of
// one layout that overlap. Each problem is a line naming the widget and what
// it shows. Only what is visible in `top` is looked at.
namespace LayoutCheck {

QStringList problems(const QWidget& top);

}  // namespace LayoutCheck
