#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QFileInfo>
#include <exception>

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

auto AppModel::twins() const -> const IdSet& {
    onModelThread();
    return twins_;
}

void AppModel::volumeSeen(const QString& path, bool alreadyMounted) {
    onModelThread();
    if (!Mounts::allow(path)) return;
    const QString name = QFileInfo(path).fileName();
    auto note = [this](const QString& who, const QString& what, const std::optional<QString>& why) {
        PlugInNotes::add(who, what, why, *catalog_, now());
    };
    if (asleep()) {
        note(name, QStringLiteral("not looked at"), QStringLiteral("Veskar checks is off"));
        return;
    }

    ReadOnlyFile::VolumeInfo info;
    try {
        info = facts_->volumeInfo(path);
    } catch (const ReadOnlyFile::ReadError& error) {
        if (error.kind() == ReadOnlyFile::ReadError::Kind::noVolumeUUID) {
            noteCardWithoutID(path, name, alreadyMounted);
            return;
        }
        note(name, QStringLiteral("not looked at"), QStringLiteral("not a whole drive"));
        return;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the volume at ") + path);
        note(name, QStringLiteral("not looked at"), QStringLiteral("not a whole drive"));
        return;
    }
    const QString id = info.uuid;

    const VolumeHardware hardware = facts_->hardware(info.mountPoint);
    const bool allowDiskImages = scope_ != Scope::all || RealDrives::isFake(info.mountPoint);
    std::optional<FolderTemplate> layout;
    try {
        layout = FolderTemplate::saved(id, *catalog_);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + id);
    }
    const VolumeClassification c = VolumeClassifier::classify(info.mountPoint, hardware, allowDiskImages, layout);

    if (c.kind == VolumeKind::ignored) {
        if (c.ignoredAs == IgnoreReason::systemBackup) {
            otherDrives_[id] = OtherDrive{info.name, info.mountPoint, QStringLiteral("System backup drive"),
                                          QStringLiteral("Veskar can't see inside it, so it doesn't count as a backup.")};
            announce(Field::otherDrives);
        }
        note(info.name, QStringLiteral("ignored"), c.reason);
        return;
    }
    const QStringList all = Mounts::allMounts(id);
    if (all.size() >= 2) {
        noteTwinCard(id, info.name, all, alreadyMounted);
        return;
    }
    classifications_[id] = c;
    if (!alreadyMounted) freshMounts_.insert(id);

    std::optional<DriveRecord> record;
    try {
        record = catalog_->drive(id);
        if (record) catalog_->setMedium(id, c.medium);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the record of ") + id);
    }

    auto startCardCheck = [&] {
        if (!alreadyMounted && cards_.drop(id, &CardSession::check1)) announce(Field::check1);
        busy_[id] = waitingText;
        announce(Field::busy);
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
            otherDrives_[id] = OtherDrive{info.name, info.mountPoint,
                                          looksLikeCard ? QStringLiteral("New card?") : QStringLiteral("New drive"),
                                          std::nullopt};
            announce(Field::otherDrives);
            note(info.name, QStringLiteral("new, asked what it is"), c.reason);
        } else {
            note(info.name, QStringLiteral("asked what it is"), *hint);
        }
        if (!rolePrompt_) {
            setRolePrompt(pending);
        } else if (std::none_of(pendingRoles_.begin(), pendingRoles_.end(),
                                [&](const PendingDrive& p) { return p.id == id; })) {
            pendingRoles_.push_back(pending);
        }
        // A volume met again (start-up, checks on again, a drive forgotten) asks without popping up.
        if (!alreadyMounted) popUpOrHold(id);
    };
    const std::optional<DriveRole> role = record ? std::optional(record->role) : std::nullopt;

    if (c.kind == VolumeKind::drive) {
        if (c.inCardReader && role == DriveRole::working) {
            ask(role, record->name + u' ' + inCardReader);
            return;
        }
        std::optional<QString> answered;
        if (role == DriveRole::card) {
            try {
                answered = catalog_->setting(cardAnswerKey(id));
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("reading the card answer for ") + id);
            }
        }
        if (answered) {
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
            startDriveWork(*record, info.mountPoint);
            return;
        }
        std::optional<QString> legacy;
        try {
            legacy = WorkingDrive::legacyChoice(*catalog_);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
        }
        if (!record && legacy == id) {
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
        ask(role, record->name + u' ' + hasCameraFolders + QStringLiteral(" (") + c.reason + u')');
        return;
    }
    if (role == DriveRole::ignore) {
        note(info.name, QStringLiteral("card, set to Ignore"), std::nullopt);
        startDriveWork(*record, info.mountPoint);
        return;
    }
    note(info.name, QStringLiteral("card, checked"), c.reason);
    startCardCheck();
}

void AppModel::noteCardWithoutID(const QString& mountPoint, const QString& name, bool quiet) {
    onModelThread();
    const VolumeHardware hardware = facts_->hardware(mountPoint);
    const bool allowDiskImages = scope_ != Scope::all || RealDrives::isFake(mountPoint);
    const VolumeClassification c = VolumeClassifier::classify(mountPoint, hardware, allowDiskImages, std::nullopt);
    if (c.kind == VolumeKind::ignored) {
        PlugInNotes::add(name, QStringLiteral("ignored"), c.reason, *catalog_, now());
        return;
    }
    PlugInNotes::add(name, QStringLiteral("not checked"), PlugInNotes::noIDWhy(), *catalog_, now());
    const QString key = QStringLiteral("noid:") + mountPoint;
    const PlugInNotes::CardLine line = PlugInNotes::noIDLine(name);
    otherDrives_[key] = OtherDrive{name, mountPoint, line.note, line.detail};
    announce(Field::otherDrives);
    if (!quiet) popUpOrHold(key);
}

void AppModel::noteTwinCard(const QString& id, const QString& name, const QStringList& mounts, bool quiet) {
    onModelThread();
    const bool isNew = !twins_.contains(id);
    twins_.insert(id);
    if (const auto job = cards_.value(id, &CardSession::verifyJob); job) {
        job->cancel();
        cards_.drop(id, &CardSession::verifyJob);
        if (cards_.drop(id, &CardSession::reading)) announce(Field::reading);
        if (cards_.drop(id, &CardSession::readingBytes)) announce(Field::readingBytes);
    }
    cards_.slot(id, &CardSession::verifyGeneration) += 1;
    endCardSession(id);
    otherDrives_[QStringLiteral("twin:") + id] =
        OtherDrive{name, mounts.isEmpty() ? QString() : mounts.last(), QStringLiteral("Can't be checked"),
                   QStringLiteral("Another card with the same ID number is plugged in, so Veskar can't tell them "
                                  "apart. Take one out and Veskar checks the other.")};
    announce(Field::otherDrives);
    PlugInNotes::add(name, QStringLiteral("not checked"), PlugInNotes::twinWhy(), *catalog_, now());
    if (isNew && !quiet) popUpOrHold(QStringLiteral("twin:") + id);
}

void AppModel::recheckTwins() {
    onModelThread();
    QStringList again;
    const IdSet known = twins_;
    for (const QString& id : known) {
        const QStringList mounts = Mounts::allMounts(id);
        const QString key = QStringLiteral("twin:") + id;
        if (mounts.size() < 2) {
            twins_.remove(id);
            if (otherDrives_.erase(key)) announce(Field::otherDrives);
            endCardSession(id);
            if (mounts.size() == 1) again << mounts.first();
        } else if (const auto entry = otherDrives_.find(key); entry != otherDrives_.end()) {
            entry->second.mount = mounts.last();
            announce(Field::otherDrives);
        }
    }
    for (const QString& mount : again) volumeSeen(mount, false);
}
