#pragma once
#include <QColor>
#include <QString>
#include <initializer_list>

class KitButton;
class QHBoxLayout;
class QLabel;
class QWidget;

// Small pieces every shoot sheet is drawn with.
namespace SheetParts {

// The sheet's heading: 13 px semibold, wrapping.
QLabel* heading(const QString& text, QWidget* parent);
// Body text (11 px) or a note (10 or 11 px, secondary), wrapping, never cut.
QLabel* body(const QString& text, QWidget* parent);
QLabel* note(const QString& text, double px, QWidget* parent);
// A section heading: 11 px medium.
QLabel* sectionHeading(const QString& text, QWidget* parent);
// A problem: the warning triangle and the sentence in the status red.
QWidget* problemRow(const QString& text, QWidget* parent);
// The sheet's Cancel and main buttons, named "cancelButton" and "mainButton" so
// the sheet's window presses them for Escape and Return. A main button keeps
// the mark `mainMark` under any other name a sheet gives it.
KitButton* cancelButton(QWidget* parent);
KitButton* mainButton(const QString& text, QWidget* parent);
inline constexpr char mainMark[] = "sheetMainButton";
// The keys of a sheet's content, wherever it is shown: Return presses the
// button the user moved the keyboard's focus to, else the enabled main
// button; Escape presses Cancel. pressCancel is false when there is no Cancel
// to press.
void pressForReturn(QWidget* content);
bool pressCancel(QWidget* content);
// A row pushed to the trailing edge, 8 px apart, after `leading` widgets.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing);
// Sets a label's text colour.
void colour(QLabel* label, const QColor& c);
// Sets a label's text in the palette's blue, taken again when the appearance changes.
void blue(QLabel* label);

}  // namespace SheetParts
