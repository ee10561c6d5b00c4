/*
 * Works out what the project sheets suggest and preview, with the folder and catalog reads on the
 * user-initiated pool and the add-to plan on the caller's thread from facts the model already
 * holds. The pool functions fetch the catalog pointer before they start and copy their arguments
 * into the task, so the work itself does not touch the model; the catalog has to outlive it. The
 * client and project lookups get the drive's folder layout first, because they read the folders
 * through it.
 */
#include "VeskarModel/ShootSheetWork.h"

#include "VeskarCore/Checks/FilingDay.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Shoots/ShootDays.h"

#include <QtConcurrent>
#include <exception>

namespace ShootSheetWork {

namespace {
// Read on the pool: the saved layout of the drive, else the default one.
FolderTemplate layoutOf(Catalog& catalog, const std::optional<QString>& drive) {
    // The classic layout stands in both when no drive is given and when the read throws, so
    // callers get a usable layout in either case.
    if (!drive) return FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    try {
        return FolderTemplate::forDrive(*drive, catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + *drive);
        return FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    }
}
}  // namespace

// A mount wins over the catalog, so a plugged-in drive is read directly. With neither mount nor
// drive, or when the remembered folders can't be read, the list is empty.
QFuture<std::vector<NewShoot::ClientEntry>> clients(AppModel& model, const std::optional<QString>& drive,
                                                    const std::optional<QString>& mount) {
    Catalog* catalog = &model.catalog();
    return QtConcurrent::run(&model.pool(AppModel::Pool::userInitiated),
                             [catalog, drive, mount]() -> std::vector<NewShoot::ClientEntry> {
                                 const FolderTemplate layout = layoutOf(*catalog, drive);
                                 if (mount) return NewShoot::clients(*mount, layout);
                                 if (!drive) return {};
                                 QStringList folders;
                                 try {
                                     folders = catalog->folders(*drive);
                                 } catch (const std::exception&) {
                                     ModelFailure::passedOver(QStringLiteral("reading the remembered folders of ") + *drive);
                                     return {};
                                 }
                                 return NewShoot::clientsFromFolders(folders, layout);
                             });
}

QFuture<std::vector<NewShoot::ProjectEntry>> projects(AppModel& model, const std::optional<QString>& drive,
                                                      const QString& mount, const QString& client, int year) {
    Catalog* catalog = &model.catalog();
    return QtConcurrent::run(&model.pool(AppModel::Pool::userInitiated), [catalog, drive, mount, client, year] {
        const FolderTemplate layout = layoutOf(*catalog, drive);
        // Recorded days are kept per drive, so without one the lookup gets an empty record.
        const ShootDays::Record recorded = drive ? ShootDays::all(*catalog, *drive) : ShootDays::Record{};
        return NewShoot::projects(mount, layout, client, year, recorded);
    });
}

QFuture<NewShoot::Plan> plan(AppModel& model, const std::optional<QString>& drive, const QString& mountPoint,
                             const NewShoot::Request& request) {
    Catalog* catalog = &model.catalog();
    return QtConcurrent::run(&model.pool(AppModel::Pool::userInitiated), [catalog, drive, mountPoint, request] {
        // Without a drive the layout stays unset and NewShoot::plan is told so, where layoutOf
        // would have put the classic one in its place.
        std::optional<FolderTemplate> layout;
        if (drive) layout = layoutOf(*catalog, drive);
        return NewShoot::plan(mountPoint, request, layout);
    });
}

// Runs on the model's thread and returns nothing while the card has no target drive, the drive has
// no mount, or the facts or camera names have not landed. Callers have to ask again once these
// change.
std::optional<AddToShoot::Plan> addToPlan(AppModel& model, const QString& card, const AddToShoot::Shoot& shoot,
                                          const CardMedia& media, const std::map<QString, QString>& choices) {
    const std::optional<DriveRecord> drive = model.target(card);
    if (!drive) return std::nullopt;
    const QString* mount = pluggedValue(model.plugged(drive->uuid), &DriveSession::mount);
    if (!mount) return std::nullopt;
    // What the catalog holds for the project, as the model read it off this thread.
    const std::optional<AddToFacts> facts = model.addToFacts(drive->uuid, shoot);
    // A reference to what the model holds, used within this call; work handed to another thread
    // would need a copy. No value means not read yet and stops the plan, while an empty hash means
    // no names were chosen and lets it go on.
    const std::optional<QHash<QString, QString>>& names = model.cameraNames();
    if (!facts || !names) return std::nullopt;
    // Stays unset when the facts hold no days. Otherwise the card's session decides the day, or
    // the media's own day serves when the card has no session.
    std::optional<QString> filing;
    if (facts->days) {
        if (const CardSession* session = model.card(card)) {
            filing = session->filingDay(media, shoot, *facts->days);
        } else {
            // Nothing is known of the card beyond its media.
            FilingDay::Facts known;
            known.mediaDay = media.day;
            known.days = *facts->days;
            filing = FilingDay::day(known);
        }
    }
    return AddToShoot::plan(*mount, shoot, media, facts->remembered, choices, *names, facts->layout, filing,
                            facts->days);
}

}  // namespace ShootSheetWork
