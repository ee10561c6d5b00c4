/*
 * Keeps the single flag behind the sheet. offer() raises it only while the kept settings lack the
 * mark that finish() sets, and both go through setShown(), which emits changed().
 */
#include "VeskarModel/Backups/BackupSetupOffer.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/ModelSettings.h"
#include "VeskarModel/Settings/KeptSettingsHost.h"

#include <QThread>

BackupSetupOffer::BackupSetupOffer(KeptSettingsHost& host, QObject* parent) : QObject(parent), host_(host) {}

bool BackupSetupOffer::shown() const {
    onThread();
    return shown_;
}

void BackupSetupOffer::setShown(bool shown) {
    onThread();
    shown_ = shown;
    emit changed();
}

void BackupSetupOffer::offer() {
    onThread();
    if (!host_.keptSettings().backupsOffered) setShown(true);
}

void BackupSetupOffer::finish() {
    onThread();
    // The kept value changes before the write is queued, so an offer() that comes before the write
    // is done already finds the mark.
    host_.changeKeptSettings([](KeptSettings& k) { k.backupsOffered = true; });
    host_.writeSettingsLater([](Catalog& catalog) {
        ModelSettings::write(catalog, KeptSettings::backupsOfferedKey, QStringLiteral("yes"));
    });
    setShown(false);
}

void BackupSetupOffer::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "BackupSetupOffer", "used off the thread that owns it");
}
