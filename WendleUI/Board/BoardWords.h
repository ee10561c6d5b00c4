#pragma once
#include <QString>
#include <optional>

// The board screen's sentences: its top bar, menus, questions and shortcuts sheet.
namespace wendle::BoardWords {

QString home();
QString homeTip();
QString separator();
QString undoTip();
QString redoTip();
QString boardTab();
QString shotListTab();
QString tidyUp();
QString tidyUpTip();
QString exportMenu();
QString exportTip();
QString copyShotListCsv();
QString copyBudgetCsv();
QString copyBudgetCsvTip();
QString saveAsLayout();
QString zoomTip();
// The zoom as a whole percentage, halves away from zero ("100%").
QString zoomLabel(double zoom);
QString scene(int number, const QString& title);
QString noShots();

// The delete questions.
QString deleteButton();
QString cancelButton();
QString deleteShotMessage();
QString deleteSectionTitle(const std::optional<QString>& title);
QString deleteRowTitle(const QString& key);
QString deleteRowMessage();

// The shortcuts sheet.
QString shortcutsTitle();
QString done();

}  // namespace wendle::BoardWords
