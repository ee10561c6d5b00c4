#pragma once
#include <QString>
#include <functional>

class AppModel;
class QLabel;
class QWidget;

// The small pieces the settings pages are made of.
namespace SettingsRows {

// A secondary note at 11 px that wraps, shown verbatim.
QLabel* note(const QString& text, QWidget* parent);
// A label and its value at the far end, on up to three lines, then cut with "…".
QWidget* valueRow(const QString& label, const QString& value, QWidget* parent);
// A title and its key combination drawn as a key cap; the help as the row's tip.
QWidget* shortcutRow(const QString& title, const QString& keys, const QString& help, QWidget* parent);
// The legal pages as links, dot between them, each opening its page through the model's hook.
QWidget* legalLinks(AppModel& model, QWidget* parent);
// A sub-page's header: the "Settings" back button over the page's title.
QWidget* pageHeader(const QString& title, const std::function<void()>& back, QWidget* parent);
// A row of a text at the start, a flexible space and the given widget at the end.
QWidget* endRow(QWidget* start, QWidget* end, QWidget* parent);

}  // namespace SettingsRows
