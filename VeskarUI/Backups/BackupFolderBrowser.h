#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class AppModel;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QStackedLayout;
class QToolButton;

// Walks the folders of a plugged-in backup drive so the user can choose the
// one backups go into: a path bar (back, the drive, one crumb per folder on
// the way down), a short list of the current folder's subfolders and a
// caption. The folder is the caller's: the browser changes it as the user
// clicks and tells with folderChanged; the caller reads it when its own button
// is pressed. The subfolders are listed from the drive, off the GUI thread; a
// listing that lands after the user moved on, or after the drive left, is
// never shown. Return opens the picked folder, Ctrl+Up goes up.
class BackupFolderBrowser : public QWidget {
    Q_OBJECT
public:
    BackupFolderBrowser(AppModel& model, const QString& backup, const QString& folder, QWidget* parent = nullptr);
    const QString& folder() const { return folder_; }
    // The caller sets the folder (no folderChanged).
    void setFolder(const QString& folder);
    // The subfolder names shown now.
    const QStringList& shown() const { return subs_; }
    // The listing asked for has not landed yet.
    bool listing() const { return listing_; }
    // The folder is not on the drive (renamed or deleted since it was chosen):
    // it cannot be taken as the answer.
    bool gone() const { return gone_; }
    // The list of folders, for keyboard and tests.
    QListWidget* list() const { return list_; }

signals:
    void folderChanged(const QString& folder);
    // A listing of the folder landed (gone() may have changed).
    void listed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void go(const QString& folder);
    // Cuts the crumbs' names with "…" so the path bar keeps the browser's width.
    void fitCrumbs();
    void redraw();
    void rebuildBar();
    void relist();
    void showSubs();
    QString driveName() const;
    QString mount() const;
    QString currentKey() const;

    AppModel& model_;
    QString backup_;
    QString folder_;
    QStringList subs_;
    QString askedKey_;
    bool asked_ = false;
    bool listing_ = false;     // the listing asked for has not landed yet
    bool unreadable_ = false;  // the folder shown could not be read
    bool gone_ = false;        // the folder shown is not on the drive

    QWidget* bar_;
    QHBoxLayout* barRow_;
    QListWidget* list_;
    QLabel* empty_;
    QStackedLayout* stack_;
    QLabel* caption_;
};
