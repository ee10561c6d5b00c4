#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/VolumeRoots.h"
#include "VeskarModel/Drives/VolumeSighting.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QFileInfo>
#include <QtConcurrent>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

// A newly mounted volume, judged once: a card to check, a known drive to set
// to work, a new drive to ask about, or one that cannot count (a system backup
// volume, a volume without an id, two volumes sharing one id). Every volume
// leaves one plug-in note saying what was decided and why.
//
// A known working or backup drive that now looks like a card is never made a
// card unasked: giving it its role back later would delete its file rows, drop
// the fingerprints of verified copies and leave cards checked against it
// unsafe. It keeps its role and rows and goes to the role question, where
// keeping its role is an answer; nothing is written to it meanwhile (the
// engine refuses to write to a drive that looks like a card).

namespace {

const QString waitingText = QStringLiteral("Waiting\u2026");

}  // namespace

AppModel::Task AppModel::noteVolume(const QString& name, const QString& what, const std::optional<QString>& why) {
    // The notes are read, changed and written one at a time, on the settings' queue.
    return writeSettingsLater([name, what, why, at = now()](Catalog& catalog) { PlugInNotes::add(name, what, why, catalog, at); });
}

AppModel::Task AppModel::volumeSeen(const QString& path, bool alreadyMounted) {
    onModelThread();
    if (!Mounts::allow(path)) return Tasks::done();
    if (asleep())
        return noteVolume(QFileInfo(path).fileName(), QStringLiteral("not looked at"), QStringLiteral("Veskar checks is off"));
    // The volume is read off this thread.
    std::shared_ptr<const VolumeFacts> facts = facts_;
    Catalog* catalog = catalog_.get();
    const bool anyVolume = DriveScopes::allowsDiskImages(scope_);
    const WorkContext settings;
    const QFuture<VolumeSighting> read = QtConcurrent::run(&userInitiated_, [path, facts, catalog, anyVolume, settings] {
        const WorkContext::Binding bound(settings);
        return VolumeSighting::look(path, *facts, *catalog, anyVolume);
    });
    return landVolumeLook(QFuture<void>(read), [this, read, path, alreadyMounted] {
        if (read.resultCount() > 0) volumeSighted(path, alreadyMounted, read.result(), false);
    });
}

void AppModel::volumesSeenAtStartUp() {
    onModelThread();
    // The volumes are those in the volume roots now, as the volume notices are
    // listened to from here on (a volume mounted later is told); each is looked
    // at off this thread, all in one job, unless checks are off.
    QStringList paths = VolumeRoots::entries();
    paths.removeIf([](const QString& path) { return !Mounts::allow(path); });
    std::shared_ptr<const VolumeFacts> facts = facts_;
    Catalog* catalog = catalog_.get();
    const bool anyVolume = DriveScopes::allowsDiskImages(scope_);
    const bool look = !asleep();
    const WorkContext settings;
    using Sightings = std::vector<std::pair<QString, std::optional<VolumeSighting>>>;
    const QFuture<Sightings> read = QtConcurrent::run(&userInitiated_, [paths, facts, catalog, anyVolume, look, settings] {
        const WorkContext::Binding bound(settings);
        Sightings seen;
        for (const QString& path : paths) {
            std::optional<VolumeSighting> sighting;
            if (look) sighting = VolumeSighting::look(path, *facts, *catalog, anyVolume);
            seen.emplace_back(path, std::move(sighting));
        }
        return seen;
    });
    landVolumeLook(QFuture<void>(read), [this, read] {
        if (read.resultCount() == 0) return;
        for (const auto& [path, sighting] : read.result()) {
            // Checks switched off meanwhile look at every volume again when they come back on.
            if (!sighting || asleep())
                noteVolume(QFileInfo(path).fileName(), QStringLiteral("not looked at"), QStringLiteral("Veskar checks is off"));
            else
                volumeSighted(path, true, *sighting, true);
        }
    });
}

AppModel::Task AppModel::landVolumeLook(const QFuture<void>& read, std::function<void()> land) {
    // Each look lands after the one asked before it, however that one ended.
    const Task before = volumesSeen_.value_or(Tasks::done());
    struct VolumeLookTurn {};
    const Task looked = trackJob([this, before, read, land = std::move(land)] {
        return Flow<VolumeLookTurn>(this, userInitiated_, QStringLiteral("landing a look at the volumes"))
            .await([before](VolumeLookTurn&) { return before; })
            .await([read](VolumeLookTurn&) { return read; })
            .now([land](VolumeLookTurn&) { land(); })
            .start();
    });
    volumesSeen_ = looked;
    return looked;
}

void AppModel::volumeSighted(const QString& path, bool alreadyMounted, const VolumeSighting& seen, bool drivesFresh) {
    const QString name = QFileInfo(path).fileName();
    if (seen.read == VolumeSighting::Read::noID) {
        noteCardWithoutID(path, name, alreadyMounted, seen.c);
        return;
    }
    if (seen.read == VolumeSighting::Read::notWhole) {
        noteVolume(name, QStringLiteral("not looked at"), QStringLiteral("not a whole drive"));
        return;
    }
    auto note = [this](const QString& who, const QString& what, const std::optional<QString>& why) {
        noteVolume(who, what, why);
    };
    const ReadOnlyFile::VolumeInfo& info = seen.info;
    const QString id = info.uuid;
    const VolumeHardware& hardware = seen.hardware;
    const VolumeClassification& c = seen.c;

    if (c.kind == VolumeKind::ignored) {
        if (c.ignoredAs == IgnoreReason::systemBackup) {
            driveSession(id).setOther(OtherDrive{info.name, info.mountPoint, QStringLiteral("System backup drive"),
                                          QStringLiteral("Veskar can't see inside it, so it doesn't count as a backup.")});
            announce(Field::otherDrives);
        }
        note(info.name, QStringLiteral("ignored"), c.reason);
        return;
    }
    if (seen.all.size() >= 2) {
        noteTwinCard(id, info.name, seen.all, alreadyMounted);
        return;
    }
    driveSession(id).setClassification(c);
    // A look taken while it was not judged yet (the menus' look after a refresh) gives way to the judgement.
    driveSession(id).setCardLook(std::nullopt);
    if (!alreadyMounted) driveSession(id).setFreshMount(true);

    const std::optional<DriveRecord>& record = seen.record;

    auto startCardCheck = [&] {
        if (!alreadyMounted && cards_.drop(id, &CardSession::dropCheck1)) announce(Field::check1);
        setBusy(id, waitingText);
        addToChain([this, id, mount = info.mountPoint] { return scanVolume(id, mount, DriveRole::card, false); }, id);
    };
    auto ask = [&](const std::optional<DriveRole>& present, const std::optional<QString>& hint) {
        PendingDrive pending;
        pending.id = id;
        pending.name = info.name;
        pending.mount = info.mountPoint;
        const bool looksLikeCard = present || c.looksLikeCard || c.kind == VolumeKind::card;
        pending.suggestion = looksLikeCard ? DriveRole::card : DriveRole::working;
        pending.capacity = info.capacity.value_or(0);
        pending.medium = c.medium;
        pending.model = hardware.model;
        pending.looksLikeCard = looksLikeCard;
        pending.cardHint = hint ? hint : c.cardHint;
        pending.present = present;
        if (!present) {
            driveSession(id).setOther(OtherDrive{info.name, info.mountPoint,
                                          looksLikeCard ? QStringLiteral("New card?") : QStringLiteral("New drive"),
                                          std::nullopt});
            announce(Field::otherDrives);
            note(info.name, QStringLiteral("new, asked what it is"), c.reason);
        } else {
            note(info.name, QStringLiteral("asked what it is"), *hint);
        }
        roleQuestions_.ask(pending);
        // A volume met again (start-up, checks on again, a drive forgotten) asks without popping up.
        if (!alreadyMounted) popUpOrHold(id);
    };
    const std::optional<DriveRole> role = record ? std::optional(record->role) : std::nullopt;

    if (c.kind == VolumeKind::drive) {
        if (c.inCardReader && role == DriveRole::working) {
            ask(role, record->name + u' ' + CardReason::inCardReader);
            return;
        }
        if (seen.answered) {
            note(info.name, QStringLiteral("card, checked"), QStringLiteral("you said it's a camera card"));
            startCardCheck();
            return;
        }
        if (role == DriveRole::working || role == DriveRole::backup || role == DriveRole::ignore) {
            note(info.name,
                 role == DriveRole::working  ? QStringLiteral("working drive")
                 : role == DriveRole::backup ? QStringLiteral("backup drive")
                                             : QStringLiteral("set to Ignore"),
                 std::nullopt);
            drivesFresh ? startDriveWorkNow(*record, info.mountPoint) : startDriveWork(*record, info.mountPoint);
            return;
        }
        if (!record && seen.legacy == id) {
            note(info.name, QStringLiteral("working drive"), std::nullopt);
            PendingDrive pending;
            pending.id = id;
            pending.name = info.name;
            pending.mount = info.mountPoint;
            pending.suggestion = DriveRole::working;
            assign(DriveRole::working, pending);
            return;
        }
        ask(std::nullopt, std::nullopt);
        return;
    }

    // A card.
    if (role == DriveRole::working || role == DriveRole::backup) {
        ask(role, record->name + u' ' + CardReason::hasCameraFolders + QStringLiteral(" (") + c.reason + u')');
        return;
    }
    if (role == DriveRole::ignore) {
        note(info.name, QStringLiteral("card, set to Ignore"), std::nullopt);
        drivesFresh ? startDriveWorkNow(*record, info.mountPoint) : startDriveWork(*record, info.mountPoint);
        return;
    }
    note(info.name, QStringLiteral("card, checked"), c.reason);
    startCardCheck();
}

void AppModel::noteCardWithoutID(const QString& mountPoint, const QString& name, bool quiet,
                                 const VolumeClassification& c) {
    onModelThread();
    if (c.kind == VolumeKind::ignored) {
        noteVolume(name, QStringLiteral("ignored"), c.reason);
        return;
    }
    noteVolume(name, QStringLiteral("not checked"), PlugInNotes::noIDWhy());
    const QString key = QStringLiteral("noid:") + mountPoint;
    const PlugInNotes::CardLine line = PlugInNotes::noIDLine(name);
    driveSession(key).setOther(OtherDrive{name, mountPoint, line.note, line.detail});
    announce(Field::otherDrives);
    if (!quiet) popUpOrHold(key);
}

void AppModel::noteTwinCard(const QString& id, const QString& name, const QStringList& mounts, bool quiet) {
    onModelThread();
    const bool isNew = !isTwin(id);
    driveSession(id).setTwin(true);
    if (CardSession* session = cards_.session(id); session && session->verifyJob()) {
        session->cancelVerifyJob();
        session->dropVerifyJob();
        if (cards_.drop(id, &CardSession::dropReading)) cardChanged(id, CardPart::reading);
        if (cards_.drop(id, &CardSession::dropReadingBytes)) cardChanged(id, CardPart::readingBytes);
    }
    cards_.open(id).newVerifyGeneration();
    endCardSession(id);
    driveSession(QStringLiteral("twin:") + id)
        .setOther(OtherDrive{name, mounts.isEmpty() ? QString() : mounts.last(), QStringLiteral("Can't be checked"),
                             QStringLiteral("Another card with the same ID number is plugged in, so Veskar can't tell "
                                            "them apart. Take one out and Veskar checks the other.")});
    announce(Field::otherDrives);
    noteVolume(name, QStringLiteral("not checked"), PlugInNotes::twinWhy());
    if (isNew && !quiet) popUpOrHold(QStringLiteral("twin:") + id);
}

void AppModel::recheckTwins() {
    onModelThread();
    // Where each is mounted now is read off this thread.
    const IdSet known = twins();
    using TwinMounts = ByDrive<QStringList>;
    trackJob([this, known] {
        return Flow<TwinMounts>(this, userInitiated_, QStringLiteral("looking again at the volumes sharing an id"))
            .step(
                [known](TwinMounts& mountsOf, const WorkContext&) {
                    for (const QString& id : known) mountsOf[id] = Mounts::allMounts(id);
                },
                [this](TwinMounts& mountsOf) { twinsLanded(mountsOf); })
            .start();
    });
}

void AppModel::twinsLanded(const ByDrive<QStringList>& mountsOf) {
    QStringList again;
    for (const auto& [id, mounts] : mountsOf) {
        // A twin seen again meanwhile was looked at then.
        if (!isTwin(id)) continue;
        const QString key = QStringLiteral("twin:") + id;
        if (mounts.size() < 2) {
            driveSession(id).setTwin(false);
            if (dropOtherDrive(key)) announce(Field::otherDrives);
            endCardSession(id);
            if (mounts.size() == 1) again << mounts.first();
        } else if (DriveSession* line = findDriveSession(key); line && line->other()) {
            ModelRecords::OtherDrive moved = *line->other();
            moved.mount = mounts.last();
            line->setOther(std::move(moved));
            announce(Field::otherDrives);
        }
    }
    for (const QString& mount : again) volumeSeen(mount, false);
}
