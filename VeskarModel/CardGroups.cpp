#include "VeskarModel/ModelCore.h"

#include <QtConcurrent>

// A card's groups before its result is published (CardGroupFacts), finished
// off this thread on the card's trip (its copy plan is its session's:
// CardSession::replan).

CardGroupFacts ModelCore::groupFactsNow() const {
    onModelThread();
    CardGroupFacts facts;
    facts.mounts = mounts().snapshot();
    for (const DriveRecord& d : driveList_.all()) facts.known.insert(d.uuid);
    facts.working = workingDrives();
    for (const DriveRecord& d : driveList_.backups()) facts.backups << d.uuid;
    const ByDrive<QString> plugged = driveList_.backupMounts();
    facts.backupMounts = std::map<QString, QString>(plugged.begin(), plugged.end());
    return facts;
}

QFuture<Check1Result> ModelCore::finishGroupsOffThread(Check1Result result) {
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&userInitiated_, [catalog, facts = groupFactsNow(), result = std::move(result)]() mutable {
        facts.finish(result, *catalog);
        return result;
    });
}
