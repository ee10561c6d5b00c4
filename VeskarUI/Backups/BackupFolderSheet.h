#pragma once
#include <QDialog>

class AppModel;
class BackupFolderBrowser;
class KitButton;

// The window in which the backup settings choose the folder backups go into
// on one plugged-in backup drive: each project then goes straight inside it.
// "Use this folder" stores the place (never the top of the drive); Cancel and
// Escape close it with nothing written.
class BackupFolderSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;
    BackupFolderSheet(AppModel& model, const QString& backup, const QString& folder, QWidget* parent);
    BackupFolderBrowser* browser() const { return browser_; }
    KitButton* useButton() const { return use_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppModel& model_;
    QString backup_;
    BackupFolderBrowser* browser_;
    KitButton* cancel_;
    KitButton* use_;
};
