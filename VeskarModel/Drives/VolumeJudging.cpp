#include "VeskarModel/Drives/VolumeJudging.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeJudgingHost.h"
#include "VeskarModel/Drives/VolumeMarks.h"
#include "VeskarModel/Drives/VolumeRoots.h"
#include "VeskarModel/Drives/VolumeSighting.h"
#include "VeskarModel/Flow.h"

#include <QFileInfo>
#include <QtConcurrent>
#include <memory>
#include <utility>
#include <vector>

// A known working or backup drive that now looks like a card is never made a
// card unasked: giving it its role back later would delete its file rows, drop
// the fingerprints of verified copies and leave cards checked against it
// unsafe. It keeps its role and rows and goes to the role question, where
// keeping its role is an answer; nothing is written to it meanwhile (the
// engine refuses to write to a drive that looks like a card).

namespace {

const QString notLookedAt = QStringLiteral("not looked at");
const QString checksOffWhy = QStringLiteral("Veskar checks is off");

QString twinKey(const QString& id) { return QStringLiteral("twin:") + id; }

// The role question about a volume judged a new drive, or a known one that looks like a card (`present`: its role).
ModelRecords::PendingDrive roleQuestionOf(const VolumeSighting& seen, const std::optional<DriveRole>& present,
                                          const std::optional<QString>& hint) {
    const VolumeClassification& c = seen.c;
    ModelRecords::PendingDrive pending;
    pending.id = seen.info.uuid;
    pending.name = seen.info.name;
    pending.mount = seen.info.mountPoint;
    const bool looksLikeCard = present || c.looksLikeCard || c.kind == VolumeKind::card;
    pending.suggestion = looksLikeCard ? DriveRole::card : DriveRole::working;
    pending.capacity = seen.info.capacity.value_or(0);
    pending.medium = c.medium;
    pending.model = seen.hardware.model;
    pending.looksLikeCard = looksLikeCard;
    pending.cardHint = hint ? hint : c.cardHint;
    pending.present = present;
    return pending;
}

}  // namespace

VolumeJudging::VolumeJudging(VolumeJudgingHost& host, VolumeMarks& marks, RoleQuestions& questions, RoleKeeping& roles,
                             QObject* parent)
    : QObject(parent), host_(host), marks_(marks), questions_(questions), roles_(roles) {}

auto VolumeJudging::note(const QString& name, const QString& what, const std::optional<QString>& why) -> Task {
    // The notes are read, changed and written one at a time, on the settings' queue.
    return host_.writeSettingsLater(
        [name, what, why, at = host_.now()](Catalog& catalog) { PlugInNotes::add(name, what, why, catalog, at); });
}

auto VolumeJudging::seen(const QString& path, bool alreadyMounted) -> Task {
    if (!Mounts::allow(path)) return Tasks::done();
    if (host_.asleep()) return note(QFileInfo(path).fileName(), notLookedAt, checksOffWhy);
    // The volume is read off this thread.
    std::shared_ptr<const VolumeFacts> facts = host_.sharedVolumeFacts();
    Catalog* catalog = &host_.catalog();
    const bool anyVolume = DriveScopes::allowsDiskImages(host_.scope());
    const WorkContext settings;
    const QFuture<VolumeSighting> read = QtConcurrent::run(&host_.userPool(), [path, facts, catalog, anyVolume, settings] {
        const WorkContext::Binding bound(settings);
        return VolumeSighting::look(path, *facts, *catalog, anyVolume);
    });
    return landLook(QFuture<void>(read), [this, read, path, alreadyMounted, asked = unmountsTold_] {
        if (read.resultCount() > 0) sighted(path, alreadyMounted, read.result(), false);
        // Read before an unmount whose clean-up came first: that is done again.
        if (const QStringList gone = toldUnmountedSince(asked, {path}); !gone.isEmpty()) host_.goneWhileLooked(gone);
    });
}

// The start-up listing waits for the notices to be listened to, in its place
// among the looks.
void VolumeJudging::seenAtStartUp(Task listening) { seenInRoots(true, listening); }

void VolumeJudging::seenAgain() { seenInRoots(false); }

void VolumeJudging::seenInRoots(bool drivesFresh, const Task& after) {
    // The volumes are those in the volume roots when the job lists them; the
    // volume notices are listened to from before, so a volume mounted in
    // between is told as well. The roots are listed and each volume is looked
    // at off this thread, all in one job (unless checks are off), through the
    // volume filter as it is now.
    const std::function<bool(const QString&)> allow = Mounts::allowFilter();
    std::shared_ptr<const VolumeFacts> facts = host_.sharedVolumeFacts();
    Catalog* catalog = &host_.catalog();
    const bool anyVolume = DriveScopes::allowsDiskImages(host_.scope());
    const bool look = !host_.asleep();
    const WorkContext settings;
    using Sightings = std::vector<std::pair<QString, std::optional<VolumeSighting>>>;
    const auto listAndLook = [allow, facts, catalog, anyVolume, look, settings] {
        const WorkContext::Binding bound(settings);
        Sightings seen;
        for (const QString& path : VolumeRoots::entries()) {
            if (allow && !allow(path)) continue;
            std::optional<VolumeSighting> sighting;
            if (look) sighting = VolumeSighting::look(path, *facts, *catalog, anyVolume);
            seen.emplace_back(path, std::move(sighting));
        }
        return seen;
    };
    // The wait lands here before the job starts: the mount watcher's thread
    // ends it, and a continuation attached to it meanwhile would run twice
    // (Common/Tasks.h). A wait that was cancelled lists nothing.
    const auto listed = std::make_shared<QPromise<Sightings>>();
    listed->start();
    const QFuture<Sightings> read = listed->future();
    struct Listing {};
    Flow<Listing>(this, host_.userPool(), QStringLiteral("listing the volumes and looking at each"))
        .await([after](Listing&) { return after; },
               [](Listing&, const Task& waited) { return waited.isCanceled() ? FlowNext::end : FlowNext::go; })
        .step([listAndLook](Listing&, const WorkContext&) { return listAndLook(); },
              [listed](Listing&, Sightings seen) { listed->addResult(std::move(seen)); })
        .start([listed](Listing&, const FlowResult&) { listed->finish(); });
    landLook(QFuture<void>(read), [this, read, drivesFresh, asked = unmountsTold_] {
        if (read.resultCount() == 0) return;
        QStringList paths;
        for (const auto& [path, sighting] : read.result()) paths << path;
        for (const auto& [path, sighting] : read.result()) {
            // Checks switched off meanwhile look at every volume again when they come back on.
            // The drives and mounts read before count as fresh only for a
            // volume they have mounted there: one mounted since (before the
            // volume notices were listened to) is read again with them first.
            if (!sighting || host_.asleep())
                note(QFileInfo(path).fileName(), notLookedAt, checksOffWhy);
            else
                sighted(path, true, *sighting,
                        drivesFresh && host_.mountOf(sighting->info.uuid) == sighting->info.mountPoint);
        }
        if (const QStringList gone = toldUnmountedSince(asked, paths); !gone.isEmpty()) host_.goneWhileLooked(gone);
    });
}

auto VolumeJudging::landLook(const QFuture<void>& read, std::function<void()> land) -> Task {
    // Each look lands after the one asked before it, however that one ended.
    const Task before = lastLook_.value_or(Tasks::done());
    struct VolumeLookTurn {};
    const Task looked = host_.trackJob([this, before, read, land = std::move(land)] {
        return Flow<VolumeLookTurn>(this, host_.userPool(), QStringLiteral("landing a look at the volumes"))
            .await([before](VolumeLookTurn&) { return before; })
            .await([read](VolumeLookTurn&) { return read; })
            .now([land](VolumeLookTurn&) { land(); })
            .start();
    });
    lastLook_ = looked;
    return looked;
}

void VolumeJudging::sighted(const QString& path, bool alreadyMounted, const VolumeSighting& seen, bool drivesFresh) {
    const QString name = QFileInfo(path).fileName();
    if (seen.read == VolumeSighting::Read::noID) {
        noteWithoutID(path, name, alreadyMounted, seen.c);
        return;
    }
    if (seen.read == VolumeSighting::Read::notWhole) {
        note(name, notLookedAt, QStringLiteral("not a whole drive"));
        return;
    }
    const ReadOnlyFile::VolumeInfo& info = seen.info;
    const QString id = info.uuid;
    const VolumeClassification& c = seen.c;

    if (c.kind == VolumeKind::ignored) {
        if (c.ignoredAs == IgnoreReason::systemBackup) {
            marks_.list(id, ModelRecords::OtherDrive{info.name, info.mountPoint, QStringLiteral("System backup drive"),
                                                     QStringLiteral("Veskar can't see inside it, so it doesn't count as a backup.")});
        }
        note(info.name, QStringLiteral("ignored"), c.reason);
        return;
    }
    if (seen.all.size() >= 2) {
        // A catalogued volume is spoken of by its role; one the catalog does not
        // know (or one set to Ignore) by how it was judged.
        const std::optional<DriveRole> role = seen.record ? std::optional(seen.record->role) : std::nullopt;
        const bool drive = role == DriveRole::working || role == DriveRole::backup ||
                           (role != DriveRole::card && c.kind == VolumeKind::drive && !c.looksLikeCard);
        noteTwin(id, info.name, seen.all, alreadyMounted, drive);
        return;
    }
    DriveSession& session = host_.openDrive(id);
    session.setClassification(c);
    // A look taken while it was not judged yet (the menus' look after a refresh) gives way to the judgement.
    session.setCardLook(std::nullopt);
    if (!alreadyMounted) session.setFreshMount(true);

    decide(seen, alreadyMounted, drivesFresh);
}

void VolumeJudging::decide(const VolumeSighting& seen, bool alreadyMounted, bool drivesFresh) {
    const ReadOnlyFile::VolumeInfo& info = seen.info;
    const VolumeClassification& c = seen.c;
    const std::optional<DriveRecord>& record = seen.record;
    auto startWork = [&] { drivesFresh ? roles_.startNow(*record, info.mountPoint) : roles_.start(*record, info.mountPoint); };
    const std::optional<DriveRole> role = record ? std::optional(record->role) : std::nullopt;

    if (c.kind == VolumeKind::drive) {
        if (c.inCardReader && role == DriveRole::working) {
            ask(seen, role, record->name + u' ' + CardReason::inCardReader, alreadyMounted);
        } else if (seen.answered) {
            note(info.name, QStringLiteral("card, checked"), QStringLiteral("you said it's a camera card"));
            checkCard(seen, alreadyMounted);
        } else if (role == DriveRole::working || role == DriveRole::backup || role == DriveRole::ignore) {
            note(info.name,
                 role == DriveRole::working  ? QStringLiteral("working drive")
                 : role == DriveRole::backup ? QStringLiteral("backup drive")
                                             : QStringLiteral("set to Ignore"),
                 std::nullopt);
            startWork();
        } else if (!record && seen.legacy == info.uuid) {
            note(info.name, QStringLiteral("working drive"), std::nullopt);
            ModelRecords::PendingDrive pending;
            pending.id = info.uuid;
            pending.name = info.name;
            pending.mount = info.mountPoint;
            pending.suggestion = DriveRole::working;
            roles_.assign(DriveRole::working, pending);
        } else {
            ask(seen, std::nullopt, std::nullopt, alreadyMounted);
        }
        return;
    }

    // A card.
    if (role == DriveRole::working || role == DriveRole::backup) {
        ask(seen, role, record->name + u' ' + CardReason::hasCameraFolders + QStringLiteral(" (") + c.reason + u')',
            alreadyMounted);
    } else if (role == DriveRole::ignore) {
        note(info.name, QStringLiteral("card, set to Ignore"), std::nullopt);
        startWork();
    } else {
        note(info.name, QStringLiteral("card, checked"), c.reason);
        checkCard(seen, alreadyMounted);
    }
}

void VolumeJudging::checkCard(const VolumeSighting& seen, bool alreadyMounted) {
    if (!alreadyMounted) host_.dropLastCheck(seen.info.uuid);
    host_.readInTurn(seen.info.uuid, seen.info.mountPoint, DriveRole::card);
}

void VolumeJudging::ask(const VolumeSighting& seen, const std::optional<DriveRole>& present,
                        const std::optional<QString>& hint, bool alreadyMounted) {
    const ReadOnlyFile::VolumeInfo& info = seen.info;
    const ModelRecords::PendingDrive pending = roleQuestionOf(seen, present, hint);
    if (!present) {
        marks_.list(info.uuid, ModelRecords::OtherDrive{info.name, info.mountPoint,
                                                        pending.looksLikeCard ? QStringLiteral("New card?")
                                                                              : QStringLiteral("New drive"),
                                                        std::nullopt});
        note(info.name, QStringLiteral("new, asked what it is"), seen.c.reason);
    } else {
        note(info.name, QStringLiteral("asked what it is"), *hint);
    }
    questions_.ask(pending);
    // A volume met again (start-up, checks on again, a drive forgotten) asks without popping up.
    if (!alreadyMounted) host_.popUpOrHold(info.uuid);
}

void VolumeJudging::noteWithoutID(const QString& mountPoint, const QString& name, bool quiet,
                                  const VolumeClassification& c) {
    if (c.kind == VolumeKind::ignored) {
        note(name, QStringLiteral("ignored"), c.reason);
        return;
    }
    note(name, QStringLiteral("not checked"), PlugInNotes::noIDWhy());
    const QString key = QStringLiteral("noid:") + mountPoint;
    const PlugInNotes::CardLine line = PlugInNotes::noIDLine(name);
    marks_.list(key, ModelRecords::OtherDrive{name, mountPoint, line.note, line.detail});
    if (!quiet) host_.popUpOrHold(key);
}

void VolumeJudging::noteTwin(const QString& id, const QString& name, const QStringList& mounts, bool quiet,
                             bool drive) {
    const bool isNew = !marks_.isTwin(id);
    host_.openDrive(id).setTwin(true);
    host_.twinCard(id, true);
    const PlugInNotes::CardLine line = drive ? PlugInNotes::twinDriveLine(name) : PlugInNotes::twinLine(name);
    marks_.list(twinKey(id),
                ModelRecords::OtherDrive{name, mounts.isEmpty() ? QString() : mounts.last(), line.note, line.detail});
    note(name, QStringLiteral("not checked"), drive ? PlugInNotes::twinDriveWhy() : PlugInNotes::twinWhy());
    if (isNew && !quiet) host_.popUpOrHold(twinKey(id));
}

void VolumeJudging::unmounted(const QString& mountPoint) {
    lastUnmountTold_[ReadOnlyFile::standardizedPath(mountPoint)] = ++unmountsTold_;
}

QStringList VolumeJudging::toldUnmountedSince(int64_t asked, const QStringList& mountPoints) const {
    QStringList told;
    for (const QString& path : mountPoints) {
        const auto at = lastUnmountTold_.find(ReadOnlyFile::standardizedPath(path));
        if (at != lastUnmountTold_.end() && at->second > asked) told << path;
    }
    return told;
}

void VolumeJudging::recheckTwins() {
    // Where each is mounted now is read off this thread.
    const QSet<QString> known = marks_.twins();
    using TwinMounts = std::map<QString, QStringList>;
    host_.trackJob([this, known] {
        return Flow<TwinMounts>(this, host_.userPool(), QStringLiteral("looking again at the volumes sharing an id"))
            .step(
                [known](TwinMounts& mountsOf, const WorkContext&) {
                    for (const QString& id : known) mountsOf[id] = Mounts::allMounts(id);
                },
                [this](TwinMounts& mountsOf) { twinsLanded(mountsOf); })
            .start();
    });
}

void VolumeJudging::twinsLanded(const std::map<QString, QStringList>& mountsOf) {
    QStringList again;
    for (const auto& [id, mounts] : mountsOf) {
        // A twin seen again meanwhile was looked at then. One whose drive's
        // session went with its volumes is still listed.
        if (!marks_.isTwin(id) && !marks_.session(twinKey(id))) continue;
        if (mounts.size() < 2) {
            if (marks_.isTwin(id)) host_.openDrive(id).setTwin(false);
            marks_.drop(twinKey(id));
            host_.twinCard(id, false);
            if (mounts.size() == 1) again << mounts.first();
        } else if (const DriveSession* line = marks_.session(twinKey(id)); line && line->other()) {
            ModelRecords::OtherDrive moved = *line->other();
            moved.mount = mounts.last();
            marks_.list(twinKey(id), std::move(moved));
        }
    }
    for (const QString& mount : again) seen(mount, false);
}
