/*
 * Fills a message box from the result's lines; an empty list gives empty texts rather than
 * failing.
 */
#include "VeskarUI/Backups/BackupResultAlert.h"

#include <QLabel>
#include <QPushButton>

BackupResultAlert::BackupResultAlert(const QStringList& lines, QWidget* parent) : QMessageBox(parent) {
    setObjectName(QStringLiteral("backupResultAlert"));
    setIcon(QMessageBox::Warning);
    setTextFormat(Qt::PlainText);
    setText(lines.value(0));
    setInformativeText(lines.mid(1).join(u'\n'));
    // Names are shown as they are, never read as markup.
    if (auto* informative = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    setAccessibleName(lines.value(0));
    QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    ok->setObjectName(QStringLiteral("ok"));
    setDefaultButton(ok);
    setEscapeButton(ok);
}
