#pragma once
#include <QString>

namespace wendle::CallSheetWords {

QString pickHelp();
// "Delete Talent Row…"
QString deleteRow(const QString& label);
QString bringBack();
QString everyRowDeleted();

}  // namespace wendle::CallSheetWords
