#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class Catalog;

// What a card's groups are finished with before its check is published: the
// folders the user chose win over suggestions, set-aside guesses are not
// offered again, a remembered folder whose project is gone is forgotten; which
// of its drives are folders on this computer, and whether a card copied only
// there has a copy on a backup drive. The model's drives and mounts are taken
// on the GUI thread; the finishing reads the catalog and the disk, so it runs
// off it.
struct CardGroupFacts {
    std::map<QString, QString> mounts;        // every mounted drive: id, mount
    QSet<QString> known;                      // the drives the model lists
    std::vector<DriveRecord> working;         // the working drives
    QStringList backups;                      // the backup drives' ids
    std::map<QString, QString> backupMounts;  // the plugged-in backup drives: id, mount

    // Both steps, in order; runs on any thread. What the catalog cannot tell
    // is logged and left as the check found it.
    void finish(Check1Result& result, Catalog& catalog) const;
    void applyRemembered(Check1Result& result, Catalog& catalog) const;
    void fillComputerFolders(Check1Result& result, Catalog& catalog) const;
};
