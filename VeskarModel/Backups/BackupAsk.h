#pragma once
#include <QString>
#include <QUuid>

// A request to back the projects of a working drive (all of them, or those
// under one folder) up to one backup drive. Every request is new, even for the
// same drives, so asking twice opens the back-up sheet twice.
struct BackupAsk {
    QUuid id;
    QString working;  // the working drive's uuid
    QString backup;   // the backup drive's uuid
    QString folder;   // from the working drive's top; empty for every project
    bool askWhere = false;  // no place stored for the backup drive: the sheet asks first

    static BackupAsk make(const QString& working, const QString& backup, const QString& folder, bool askWhere) {
        return {QUuid::createUuid(), working, backup, folder, askWhere};
    }
    bool operator==(const BackupAsk&) const = default;
};
