#pragma once
#include <QString>

class QVBoxLayout;
class QWidget;

// The body of a question page under its heading: a scroll area that fills the
// rest of the page, holding one column of rows `spacing` apart with 4 px
// below the last. Returns the column; its widget is named `name`.
QVBoxLayout* questionColumn(QWidget* page, QWidget* heading, const QString& name, int spacing);
