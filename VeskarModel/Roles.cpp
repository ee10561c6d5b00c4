#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/VolumeSighting.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/Text.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <algorithm>
#include <exception>

// Drive roles: the answer to the role question for a new drive, the work each
// role starts, role changes of known drives, forgetting a drive, and the
// settings' drive list.

namespace {

const QString waiting = QStringLiteral("Waiting\u2026");

QString roleWord(DriveRole role) { return role == DriveRole::backup ? QStringLiteral("backup") : QStringLiteral("working"); }

QString refusalText(const QString& name, const QString& reason, DriveRole role) {
    return name + u' ' + reason + QStringLiteral(", so it's a card. Veskar only ever reads cards; it can't be a ") +
           roleWord(role) + QStringLiteral(" drive.");
}

}  // namespace

QString AppModel::cardAnswerKey(const QString& drive) { return CardAnswer::key(drive); }

AppModel::Task AppModel::assign(DriveRole role, const PendingDrive& given) { return takeUp(role, given, false); }

namespace {

// What taking up a drive in a role reads and writes off the GUI thread.
struct TakeUp {
    AppModel::PendingDrive pending;
    DriveRole role = DriveRole::unassigned;
    Date seen;
    std::optional<ReadOnlyFile::VolumeInfo> info;  // none: the volume could not be read
    std::optional<DriveRecord> existing;
    std::optional<FolderTemplate> layout;  // a working drive's folder layout: saved, else the default
    bool hasLayout = false;                 // it was saved
    std::optional<VolumeClassification> judged;  // how the volume was judged when it was seen
    std::optional<QString> cardReason;           // why it looks like a card (asked as working or backup)
};

void readTakenVolume(TakeUp& t, bool nameFromVolume) {
    try {
        t.info = ReadOnlyFile::volumeInfo(t.pending.mount);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the volume at ") + t.pending.mount);
        // The drive is not taken up; the drives are read again.
        return;
    }
    if (nameFromVolume) {
        t.pending.name = t.info->name;
        t.pending.capacity = t.info->capacity.value_or(0);
    }
}

// Writes the drive's record in its role and forgets its card files when a card becomes a drive.
void keepTakenUp(TakeUp& t, Catalog& catalog) {
    const AppModel::PendingDrive& pending = t.pending;
    const ReadOnlyFile::VolumeInfo& info = *t.info;
    try {
        t.existing = catalog.drive(pending.id);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the record of ") + pending.id);
    }
    const std::optional<DriveRecord>& existing = t.existing;
    try {
        catalog.setSetting(AppModel::cardAnswerKey(pending.id),
                           t.role == DriveRole::card ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("keeping the card answer for ") + pending.id);
    }
    DriveRecord record;
    record.uuid = pending.id;
    record.name = pending.name;
    record.role = t.role;
    record.fileSystem = info.fileSystem;
    // Space that could not be read keeps what the catalog knew.
    record.capacity = info.capacity.value_or(existing ? existing->capacity : 0);
    record.free = info.free.value_or(existing ? existing->free : 0);
    record.lastSeen = t.seen;
    record.lastMount = info.mountPoint;
    record.filesTotal = existing ? existing->filesTotal : 0;
    record.filesHashed = existing ? existing->filesHashed : 0;
    record.medium = pending.medium;
    record.added = existing ? existing->added : std::nullopt;
    try {
        catalog.upsertDrive(record);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("storing the drive ") + pending.id);
    }
    if (existing && (existing->role == DriveRole::card || existing->role == DriveRole::unassigned) &&
        t.role != DriveRole::card) {
        try {
            catalog.transaction([&] {
                AppModel::forgetCatalogFiles(pending.id, catalog);
                catalog.markUnread(pending.id);
            });
            catalog.refreshCounts(pending.id);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("forgetting the card files of ") + pending.id);
            // The rows stay as they were; the drive's work reads it again.
        }
    }
    if (t.role == DriveRole::working) {
        try {
            const std::optional<FolderTemplate> saved = FolderTemplate::saved(pending.id, catalog);
            t.hasLayout = saved.has_value();
            t.layout = saved ? *saved : FolderTemplate::forDrive(pending.id, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + pending.id);
            // Taken as none: its folder set-up opens and reads it again.
        }
    }
}

}  // namespace

AppModel::Task AppModel::takeUp(DriveRole role, const PendingDrive& given, bool nameFromVolume,
                                std::function<void()> then) {
    onModelThread();
    const PendingDrive pending = given;  // the caller may pass the question itself, which moves on below
    roleQuestions_.answered(pending.id);

    // A known drive that looks like a card, kept in its role: its usual work, nothing rewritten.
    if (pending.present && *pending.present == role) {
        return refreshThen([this, id = pending.id, then] {
            const auto mount = mounts().find(id);
            if (const std::optional<DriveRecord> stored = drive(id); stored && mount != mounts().end())
                startDriveWorkNow(*stored, mount->second);
            if (then) then();
        });
    }
    if (role == DriveRole::unassigned) {
        driveSession(pending.id).setOther(OtherDrive{pending.name, pending.mount, QStringLiteral("Not set up"), std::nullopt});
        announce(Field::otherDrives);
        if (then) then();
        return Tasks::done();
    }
    if (dropOtherDrive(pending.id)) announce(Field::otherDrives);
    TakeUp start;
    start.pending = pending;
    start.role = role;
    start.seen = now();
    if (const VolumeClassification* known = pluggedValue(findDriveSession(pending.id), &DriveSession::classification))
        start.judged = *known;
    Catalog* catalog = catalog_.get();
    std::shared_ptr<const VolumeFacts> facts = facts_;
    // The volume and the catalog are read and written off this thread; the
    // drive's work and its folder set-up start once the drives are read again.
    const Task task =
        Flow<TakeUp>(this, userInitiated_, QStringLiteral("taking up the drive ") + pending.id, std::move(start))
            .step([nameFromVolume, facts, catalog](TakeUp& t, const WorkContext&) {
                      readTakenVolume(t, nameFromVolume);
                      if (!t.info || (t.role != DriveRole::working && t.role != DriveRole::backup)) return;
                      t.cardReason = t.judged ? CardReason::of(*t.judged)
                                              : CardReason::at(t.pending.id, t.pending.mount, *facts, *catalog);
                  },
                  [this](TakeUp& t) {
                      if (!t.info || t.info->uuid != t.pending.id) {
                          refreshSoon();
                          return FlowNext::end;
                      }
                      if (t.cardReason) {
                          setMessage(ModelMessage::notice(refusalText(t.pending.name, *t.cardReason, t.role), t.pending.name));
                          t.role = DriveRole::card;
                      }
                      return FlowNext::go;
                  })
            .step([catalog](TakeUp& t, const WorkContext&) { keepTakenUp(t, *catalog); })
            .await([this](TakeUp&) { return refreshOffThread(); })
            .now([this](TakeUp& t) {
                assigned(t.pending.id, t.role, t.existing, t.info->mountPoint, t.layout, t.hasLayout);
            })
            .start([then = std::move(then)](TakeUp&, const FlowResult&) {
                if (then) then();
            });
    trackJob([task] { return task; });
    return task;
}

void AppModel::assigned(const QString& id, DriveRole role, const std::optional<DriveRecord>& existing,
                        const QString& mountPoint, const std::optional<FolderTemplate>& layout,
                        bool hasLayout) {
    const std::optional<DriveRecord> stored = drive(id);
    if (stored) startDriveWorkNow(*stored, mountPoint);
    if (role == DriveRole::working) {
        setSelection(id);
        const bool wasWorking = existing && existing->role == DriveRole::working;
        if (!wasWorking && stored && !hasLayout) {
            if (layout)
                setup_->openFolderSetup(*stored, false, *layout);
            else
                setup_->startFolderSetup(*stored, false);
        }
    } else if (role == DriveRole::backup) {
        if (!existing || existing->role != DriveRole::backup) offerBackupSetup(id);
    }
}

void AppModel::startDriveWork(const DriveRecord& given, const QString& givenMount) {
    onModelThread();
    // Copies: callers pass entries of `drives` and `mounts`, which the refresh replaces.
    refreshThen([this, record = given, mountPoint = givenMount] { startDriveWorkNow(record, mountPoint); });
}

void AppModel::startDriveWorkNow(const DriveRecord& given, const QString& givenMount) {
    // Copies first: callers pass entries of `drives` and `mounts`, which a refresh replaces.
    const DriveRecord record = given;
    const QString mountPoint = givenMount;
    switch (record.role) {
    case DriveRole::card:
    case DriveRole::working: {
        setBusy(record.uuid, waiting);
        const bool working = record.role == DriveRole::working;
        addToChain([this, id = record.uuid, mountPoint, working] { return scanVolume(id, mountPoint, working ? DriveRole::working : DriveRole::card, false); },
                   record.uuid);
        break;
    }
    case DriveRole::backup: driveSession(record.uuid).readBackup(mountPoint); break;
    case DriveRole::ignore:
    case DriveRole::unassigned:
        driveSession(record.uuid).setOther(OtherDrive{record.name, mountPoint, QStringLiteral("Ignored"), std::nullopt});
        announce(Field::otherDrives);
        break;
    }
}

namespace {

// What a role change of a known drive reads and writes off the GUI thread.
struct RoleChange {
    DriveRecord drive;
    DriveRole role = DriveRole::unassigned;
    std::optional<VolumeClassification> judged;  // how the volume was judged when it was seen
    std::optional<QString> mount;                // where it is plugged in
    std::optional<QString> cardReason;           // why it looks like a card
    std::optional<FolderTemplate> layout;        // a working drive's folder layout: saved, else the default
    bool hasLayout = false;                      // it was saved
};

void storeRole(const RoleChange& r, Catalog& catalog) {
    const QString& id = r.drive.uuid;
    if (r.role != DriveRole::card) {
        try {
            catalog.setSetting(AppModel::cardAnswerKey(id), std::nullopt);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("forgetting the card answer for ") + id);
        }
    }
    try {
        catalog.setRole(id, r.role);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("storing the role of ") + id);
    }
}

// A working drive's layout, read beside its role for its folder set-up.
void readRoleLayout(RoleChange& r, Catalog& catalog) {
    if (r.role != DriveRole::working) return;
    const std::optional<FolderTemplate> saved = FolderTemplate::saved(r.drive.uuid, catalog);
    r.hasLayout = saved.has_value();
    r.layout = saved ? *saved : FolderTemplate::forDrive(r.drive.uuid, catalog);
}

}  // namespace

void AppModel::setRole(const DriveRecord& given, DriveRole role) {
    onModelThread();
    if (given.role == role) return;
    RoleChange change;
    change.drive = given;  // may be an entry of `drives`, which a refresh replaces
    change.role = role;
    if (const VolumeClassification* known = pluggedValue(findDriveSession(given.uuid), &DriveSession::classification))
        change.judged = *known;
    if (const DriveSession* session = findDriveSession(given.uuid)) change.mount = session->pluggedAt();
    // Its jobs stop at once, in its new role as in the card role a refusal gives it.
    if (DriveSession* session = findDriveSession(given.uuid)) session->cancelJobs();
    std::shared_ptr<const VolumeFacts> facts = facts_;
    Catalog* catalog = catalog_.get();
    // Whether it looks like a card is read from the volume, and the role
    // stored, off this thread; its work starts once the drives are read again.
    trackJob([this, change, facts, catalog]() -> Task {
        return Flow<RoleChange>(this, userInitiated_, QStringLiteral("changing the role of ") + change.drive.uuid, change)
            .step(
                [facts, catalog](RoleChange& r, const WorkContext&) {
                    if (r.role != DriveRole::working && r.role != DriveRole::backup) return;
                    if (r.judged)
                        r.cardReason = CardReason::of(*r.judged);
                    else if (r.mount)
                        r.cardReason = CardReason::at(r.drive.uuid, *r.mount, *facts, *catalog);
                },
                [this](RoleChange& r) {
                    if (r.cardReason) {
                        setMessage(ModelMessage::notice(refusalText(r.drive.name, *r.cardReason, r.role), r.drive.name));
                        changeRole(r.drive, DriveRole::card);
                        return FlowNext::end;
                    }
                    return FlowNext::go;
                })
            .step([catalog](RoleChange& r, const WorkContext&) {
                storeRole(r, *catalog);
                readRoleLayout(r, *catalog);
            })
            .now([this](RoleChange& r) {
                if (dropOtherDrive(r.drive.uuid)) announce(Field::otherDrives);
            })
            .await([this](RoleChange&) { return refreshOffThread(); })
            .now([this](RoleChange& r) { roleSet(r.drive, r.role, r.hasLayout ? std::nullopt : r.layout); })
            .start();
    });
}

void AppModel::roleSet(const DriveRecord& d, DriveRole role, const std::optional<FolderTemplate>& setUpFrom) {
    const auto mount = mounts().find(d.uuid);
    const std::optional<DriveRecord> stored = drive(d.uuid);
    if (mount != mounts().end() && stored) startDriveWorkNow(*stored, mount->second);
    recheckCards();
    if (role == DriveRole::backup) {
        offerBackupSetup(d.uuid);
        requestCheck2();
    } else if (role == DriveRole::working || d.role == DriveRole::working || d.role == DriveRole::backup) {
        requestCheck2();
        if (role == DriveRole::working && mounts().contains(d.uuid) && stored && setUpFrom)
            setup_->openFolderSetup(*stored, false, *setUpFrom);
    }
}

void AppModel::changeRole(const DriveRecord& given, DriveRole role) {
    onModelThread();
    const DriveRecord d = given;  // may be an entry of `drives`, which a refresh replaces
    if (role != DriveRole::card) {
        setRole(d, role);
        return;
    }
    if (DriveSession* session = findDriveSession(d.uuid)) session->cancelJobs();
    // A card's files are not watched: its watch as a working drive ends here,
    // not when it is plugged out.
    if (DriveSession* session = findDriveSession(d.uuid)) session->stopWatching();
    Catalog* catalog = catalog_.get();
    // The role is stored off this thread; the drives are read again after it,
    // and the card read once they have landed.
    trackJob([this, catalog, id = d.uuid]() -> Task {
        return Flow<QString>(this, userInitiated_, QStringLiteral("storing the card role of ") + id, id)
            .step([catalog](QString& card, const WorkContext&) {
                try {
                    catalog->setRole(card, DriveRole::card);
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("storing the card role of ") + card);
                }
            })
            .await([this](QString&) { return refreshOffThread(); })
            .now([this](QString& card) {
                if (const auto mount = mounts().find(card); mount != mounts().end()) {
                    setBusy(card, waiting);
                    addToChain([this, card, point = mount->second] { return scanVolume(card, point, DriveRole::card, false); },
                               card);
                }
                requestCheck2();
            })
            .start();
    });
}

namespace {

// What forgetting a drive writes off the GUI thread.
struct Removal {
    QString id;
    bool computerFolder = false;
    bool wasCopyTarget = false;
    std::optional<QString> mount;  // where it is plugged in, to be met again as new
};

void forgetDrive(const Removal& r, Catalog& catalog) {
    if (r.computerFolder) {
        try {
            ComputerFolders::forget(r.id, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("forgetting the folder ") + r.id);
        }
    }
    try {
        catalog.removeDrive(r.id);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("removing the drive ") + r.id);
    }
}

// On the queue of setting writes, so that a pick of the drive asked for before
// is not stored after it is forgotten.
void forgetCopyTarget(Catalog& catalog) {
    try {
        catalog.setSetting(QStringLiteral("copy.target"), std::nullopt);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("forgetting the copy target"));
    }
}

}  // namespace

void AppModel::removeDrive(const DriveRecord& given) {
    onModelThread();
    Removal r;
    r.id = given.uuid;  // `given` may be an entry of `drives`, which a refresh replaces
    r.computerFolder = given.isComputerFolder();
    if (r.computerFolder) {
        if (DriveSession* session = findDriveSession(r.id)) session->stopWatching();
    } else if (const auto m = mounts().find(r.id); m != mounts().end()) {
        r.mount = m->second;
    } else if (const auto other = otherDrives().find(r.id); other != otherDrives().end()) {
        r.mount = other->second.mount;
    }
    if (DriveSession* session = findDriveSession(r.id)) session->cancelJobs();
    r.wasCopyTarget = copyTargets_.forget(r.id);
    if (dropOtherDrive(r.id)) announce(Field::otherDrives);
    Catalog* catalog = catalog_.get();
    // The catalog is written off this thread; the drive is met again once the
    // drives are read again.
    trackJob([this, catalog, r]() -> Task {
        const QString doing = QStringLiteral("forgetting the drive ") + r.id;
        return Flow<Removal>(this, userInitiated_, doing, r)
            .step([catalog](Removal& removal, const WorkContext&) { forgetDrive(removal, *catalog); })
            .await([this](Removal& removal) {
                return removal.wasCopyTarget ? writeSettingsLater(forgetCopyTarget) : Tasks::done();
            })
            .await([this](Removal&) { return refreshOffThread(); })
            .now([this](Removal& removal) {
                if (removal.mount) volumeSeen(*removal.mount, true);
                recheckCards();
                requestCheck2();
            })
            .start();
    });
}

std::vector<DriveRecord> AppModel::catalogueDrives() const {
    onModelThread();
    std::vector<DriveRecord> list;
    std::copy_if(driveList_.all().begin(), driveList_.all().end(), std::back_inserter(list), [](const DriveRecord& d) {
        return d.role == DriveRole::working || d.role == DriveRole::backup || d.role == DriveRole::ignore;
    });
    std::stable_sort(list.begin(), list.end(), [](const DriveRecord& a, const DriveRecord& b) {
        const QString ra = DriveRoles::text(a.role), rb = DriveRoles::text(b.role);
        if (ra != rb) return ra < rb;
        return Text::plainLess(a.name, b.name);
    });
    return list;
}

void AppModel::forgetCatalogFiles(const QString& drive, Catalog& catalog) {
    for (const FileRecord& f : catalog.files(drive)) catalog.deleteFile(drive, f.path);
}

void AppModel::offerBackupSetup(const QString& drive) {
    onModelThread();
    setSelection(drive);
    if (!kept_.backupsOffered) publish(showBackupSetup_, true, Field::showBackupSetup);
}
