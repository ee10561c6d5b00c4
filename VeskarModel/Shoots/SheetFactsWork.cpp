/*
 * Starts the background reads behind the sheets and hands each result back as a future. The
 * methods first ask the host on the owning thread, then pass copies of the arguments and a bare
 * catalog pointer or facts already read to a lambda on the user pool, so the jobs do not reach
 * back into this object. Client lists, project lists and new plans read the drive's folder layout
 * inside the job. The add-to plans instead rest on facts and camera names gathered beforehand, and
 * come back empty while those are absent.
 */
#include "VeskarModel/Shoots/SheetFacts.h"

#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Shoots/SheetFactsHost.h"

#include <QtConcurrent>
#include <algorithm>
#include <exception>

// What the new-project and add-to-project sheets work out: the client folders
// and projects they suggest and the plans they preview.

namespace {

// Read on the pool: the saved layout of the drive, else the default one.
FolderTemplate sheetWorkLayoutOf(Catalog& catalog, const std::optional<QString>& drive) {
    if (!drive) return FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    // A layout that cannot be read does not fail the sheet: the classic one with ddmmyy dates
    // stands in, the same as when no drive is given.
    try {
        return FolderTemplate::forDrive(*drive, catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + *drive);
        return FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    }
}

}  // namespace

QFuture<std::vector<NewShoot::ClientEntry>> SheetFacts::clients(const std::optional<QString>& drive,
                                                                const std::optional<QString>& mount) {
    onThread();
    // Asked here because the host may only be called on the GUI thread. The job keeps just the
    // pointer, so the catalog has to outlive it.
    Catalog* catalog = &host_.catalog();
    return QtConcurrent::run(&host_.userPool(), [catalog, drive, mount]() -> std::vector<NewShoot::ClientEntry> {
        const FolderTemplate layout = sheetWorkLayoutOf(*catalog, drive);
        // A mounted drive is listed itself. Only without a mount do the catalog's remembered
        // folders answer for the drive, and with neither there is nothing to suggest.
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

QFuture<std::vector<NewShoot::ProjectEntry>> SheetFacts::projects(const std::optional<QString>& drive,
                                                                  const QString& mount, const QString& client,
                                                                  const QDate& day) {
    onThread();
    Catalog* catalog = &host_.catalog();
    return QtConcurrent::run(&host_.userPool(), [catalog, drive, mount, client, day] {
        const FolderTemplate layout = sheetWorkLayoutOf(*catalog, drive);
        // Without a drive there is nothing to look up, so empty records go on and the listing
        // rests on the folders alone.
        const ShootDays::Record recorded = drive ? ShootDays::all(*catalog, *drive) : ShootDays::Record{};
        std::vector<NewShoot::ProjectEntry> listed = NewShoot::projects(mount, layout, client, day.year(), recorded);
        const ProjectDays::Record days = drive ? ProjectDays::all(*catalog, *drive) : ProjectDays::Record{};
        // The first list asks by year, this one by the exact day. For 2 January 2025 the first is
        // asked for 2025 and the second for "2025-01-02"; a project found by both keeps its first
        // entry.
        for (NewShoot::ProjectEntry& p : NewShoot::projectsRunningInto(mount, layout, client,
                                                                       day.toString(QStringLiteral("yyyy-MM-dd")),
                                                                       recorded, days)) {
            // Matched by path against the growing list, so a path repeated within the second list
            // is dropped too. The entry is moved from only after this test.
            const bool listedAlready = std::any_of(listed.begin(), listed.end(),
                                                   [&](const NewShoot::ProjectEntry& e) { return e.path == p.path; });
            if (!listedAlready) listed.push_back(std::move(p));
        }
        return listed;
    });
}

QFuture<NewShoot::Plan> SheetFacts::plan(const std::optional<QString>& drive, const QString& mountPoint,
                                         const NewShoot::Request& request) {
    onThread();
    Catalog* catalog = &host_.catalog();
    return QtConcurrent::run(&host_.userPool(), [catalog, drive, mountPoint, request] {
        // Left empty without a drive, so the planner is told that no layout is known instead of
        // being given the classic one.
        std::optional<FolderTemplate> layout;
        if (drive) layout = sheetWorkLayoutOf(*catalog, drive);
        return NewShoot::plan(mountPoint, request, layout);
    });
}

QFuture<std::optional<SheetFacts::AddToPlans>> SheetFacts::addToPlans(const QString& card,
                                                                     const AddToShoot::Shoot& shoot,
                                                                     const CardMedia& media,
                                                                     const std::map<QString, QString>& choices) {
    onThread();
    using Plans = std::optional<AddToPlans>;
    const std::optional<DriveRecord> drive = host_.target(card);
    // An empty result in a finished future lets the caller wait in the same way whether or not
    // there is anything to plan.
    if (!drive) return QtFuture::makeReadyFuture(Plans());
    const std::optional<QString> mount = host_.mountOf(drive->uuid);
    if (!mount) return QtFuture::makeReadyFuture(Plans());
    // What the catalog holds for the project, as read off this thread.
    const std::optional<AddToFacts> facts = addToFacts(drive->uuid, shoot);
    if (!facts || !cameraNames_) return QtFuture::makeReadyFuture(Plans());
    // Worked out before the job starts, since the host must not be asked from the pool, and only
    // when the facts hold the project's days.
    std::optional<QString> filing;
    if (facts->days) filing = host_.cardFilingDay(card, media, shoot, *facts->days);
    // Planning lists the project's folders on the drive: never on this thread.
    return QtConcurrent::run(&host_.userPool(), [at = *mount, shoot, media, choices, names = *cameraNames_,
                                                 facts = *facts, filing, work = reads_]() -> Plans {
        // Bound, its stop ends a media reader's request under way at once.
        const WorkContext::Binding bound(work);
        // Both plans go through this one call, so they differ by nothing but the choices.
        const auto planned = [&](const std::map<QString, QString>& chosen) {
            return AddToShoot::plan(at, shoot, media, facts.remembered, chosen, names, facts.layout, filing, facts.days);
        };
        // First the plan with no choices, then the one with the user's. With an empty `choices`
        // both calls get the same arguments.
        return AddToPlans{planned({}), planned(choices)};
    });
}
