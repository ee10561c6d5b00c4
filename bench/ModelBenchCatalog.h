#pragma once
// What the app model's benchmarks share to set up a run: a private home with
// the fake drive scope, and the drives catalogued the way the model finds them
// after their first scan. Needs VeskarCore.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

namespace ModelBench {

// Points the model's data and volume roots into `dir` and keeps it away from
// the machine's real drives; gives the volume roots. Call before the application.
inline QString privateHome(const QTemporaryDir& dir) {
    const QString roots = dir.filePath("volumes");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("VESKAR_VOLUME_ROOTS", roots.toUtf8());
    qputenv("VeskarTestMode", "true");
    qputenv("VeskarDriveScope", "fake");
    QDir().mkpath(dir.filePath("data"));
    return roots;
}

// Scans the drive at `mount` into the catalog in that role and gives its record.
inline DriveRecord catalogue(Catalog& catalog, const QString& mount, DriveRole role, bool fingerprintAll = false) {
    DriveScanner scanner(catalog);
    DriveScanner::Options options;
    options.role = role;
    options.fingerprintAll = fingerprintAll;
    const DriveScanner::Report report = scanner.scan(mount, options);
    catalog.setRole(report.drive.uuid, role);
    return *catalog.drive(report.drive.uuid);
}

// A card and a working drive with the first preset layout, whose shoot folder
// for the card's video ("Clients/Acme/…/Video") is made and catalogued.
struct CardOntoWork {
    QString cardId, workId, dest;
};

inline CardOntoWork catalogueCardOntoWork(Catalog& c, const QString& cardPoint, const QString& workPoint) {
    CardOntoWork out;
    out.cardId = catalogue(c, cardPoint, DriveRole::card).uuid;
    out.workId = catalogue(c, workPoint, DriveRole::working).uuid;
    const FolderTemplate layout = FolderTemplate::presets().front().template_;
    layout.save(out.workId, c);
    out.dest = "Clients/Acme/" +
               layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0))), "Launch") +
               "/Video";
    QDir().mkpath(workPoint + u'/' + out.dest);
    catalogue(c, workPoint, DriveRole::working);
    return out;
}

}  // namespace ModelBench
