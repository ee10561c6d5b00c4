#pragma once
#include <QString>

class QVBoxLayout;
class QWidget;

// A question page's frame: the heading on top and below it, filling the rest,
// a vertical scroll area holding one column (bottom margin 4, the given
// spacing), on the page's own ground; the control the keyboard moves to is
// scrolled into sight. Returns that column; its widget is
// named `name`.
QVBoxLayout* scrollingColumn(QWidget* page, QWidget* heading, const QString& name, int spacing);
