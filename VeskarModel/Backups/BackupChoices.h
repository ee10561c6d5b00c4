#pragma once
#include "VeskarCore/Copy/BackupTo.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>

class Catalog;

// What the user chose about backups, as the catalog's settings keep it: whether
// a card is backed up after each copy, whether the computer is kept awake
// while backing up, and for each drive whether backups go to it and where on
// it. The model keeps one copy in memory, read with start-up (and for drives
// met later, off the GUI thread), and changes it at once when the user
// changes a setting; the setting itself is written off the GUI thread. So the
// views and the backup runner read the kept choices, never the catalog.
struct BackupChoices {
    // One drive's choices.
    struct Drive {
        bool on = false;                       // "backup.to." + uuid reads "on"
        std::optional<BackupTo::Place> place;  // "backup.where." + uuid, when it names a place
        bool operator==(const Drive&) const = default;
    };

    bool afterCard = false;  // "backup.afterCard"
    // "backup.afterCard" could not be read (logged with the failure's kind)
    // and the user has not set it since: whether cards are backed up after
    // their copy is not known, so it is read again with the drives.
    bool afterCardUnread = false;
    bool keepsAwake = true;  // "backup.awake" is not "off"
    std::map<QString, Drive> drives;  // by drive id, for every backup drive read so far
    // The backup drives whose choices could not be read (logged with the
    // failure's kind): not known, so read again with the drives.
    std::set<QString> unread;

    bool operator==(const BackupChoices&) const = default;

    // Whether backups to the drive are switched on; off for a drive not read.
    bool isOn(const QString& drive) const;
    // Where backups go on the drive; none when no place is stored or it was not read.
    std::optional<BackupTo::Place> place(const QString& drive) const;
    // Whether the drive's choices were read (or set) already.
    bool knows(const QString& drive) const;

    // Reads the two switches and the choices of every catalogued backup drive;
    // runs on any thread. The keep-awake switch that cannot be read counts as
    // not stored; the other settings that cannot be read are left unknown
    // (`afterCardUnread`, `unread`). Each failure is logged.
    static BackupChoices read(Catalog& catalog);
    // Reads the choices of the given drives only; those that cannot be read
    // are left out and named in `unread`.
    static std::map<QString, Drive> readDrives(Catalog& catalog, const QStringList& drives, std::set<QString>& unread);
};
