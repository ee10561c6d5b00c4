#pragma once
#include <QMessageBox>
#include <QStringList>

// The alert of a backup that ended badly or incompletely: the first line of the
// runner's result as its title, the others, as plain text, below it, and one
// "OK". The main window presents it ahead of its sheets and clears the result
// when the user closes it, which brings up the next one that waited.
class BackupResultAlert final : public QMessageBox {
    Q_OBJECT
public:
    BackupResultAlert(const QStringList& lines, QWidget* parent = nullptr);
};
