#pragma once
#include <QObject>

class KeptSettingsHost;

// The sheet that offers to set up backup drives: whether it shows, offering
// it when a drive has just become a backup drive (once: after the sheet was
// closed it is never offered again, across restarts), and closing it (kept
// with the settings at once, Field::settings, and written off the GUI
// thread). The menu shows it whenever asked. The model owns one
// (backupSetupOffer()) and announces each change as Field::showBackupSetup;
// it reaches the kept settings only through KeptSettingsHost. Used on the GUI
// thread only.
class BackupSetupOffer final : public QObject {
    Q_OBJECT

public:
    explicit BackupSetupOffer(KeptSettingsHost& host, QObject* parent = nullptr);
    BackupSetupOffer(const BackupSetupOffer&) = delete;
    BackupSetupOffer& operator=(const BackupSetupOffer&) = delete;

    bool shown() const;
    // Shows or hides the sheet; each assignment is told, equal or not.
    void setShown(bool shown);
    // Shows the sheet unless it was offered and closed before.
    void offer();
    // The sheet was offered and closed: it goes, and is not offered again.
    void finish();

signals:
    void changed();

private:
    void onThread() const;

    KeptSettingsHost& host_;
    bool shown_ = false;
};
