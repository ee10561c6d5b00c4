#include "VeskarModel/Drives/RoleKeeping.h"

#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeepingHost.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeMarks.h"
#include "VeskarModel/Drives/VolumeSighting.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Setup/FolderSetupSession.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <utility>

namespace {

QString roleWord(DriveRole role) { return role == DriveRole::backup ? QStringLiteral("backup") : QStringLiteral("working"); }

QString roleRefusalText(const QString& name, const QString& reason, DriveRole role) {
    return name + u' ' + reason + QStringLiteral(", so it's a card. Veskar only ever reads cards; it can't be a ") +
           roleWord(role) + QStringLiteral(" drive.");
}

// Deletes every file row of a drive; throws the catalog's first error.
void forgetCatalogFiles(const QString& drive, Catalog& catalog) {
    for (const FileRecord& f : catalog.files(drive)) catalog.deleteFile(drive, f.path);
}

// What taking up a drive in a role reads and writes off the GUI thread.
struct TakeUp {
    ModelRecords::PendingDrive pending;
    DriveRole role = DriveRole::unassigned;
    Date seen;
    std::optional<ReadOnlyFile::VolumeInfo> info;  // none: the volume could not be read
    std::optional<DriveRecord> existing;
    std::optional<FolderTemplate> layout;  // a working drive's folder layout: saved, else the default
    bool hasLayout = false;                 // it was saved
    std::optional<VolumeClassification> judged;  // how the volume was judged when it was seen
    std::optional<QString> cardReason;           // why it looks like a card (asked as working or backup)
    std::exception_ptr unstored;                 // the drive's record could not be written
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

// The drive's record in its role, carrying what the catalog knew of it (`existing`).
DriveRecord takenUpRecord(const TakeUp& t) {
    const ModelRecords::PendingDrive& pending = t.pending;
    const ReadOnlyFile::VolumeInfo& info = *t.info;
    const std::optional<DriveRecord>& existing = t.existing;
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
    // A question that knows no medium (the intro's pick, an old copy target
    // taken up) takes the one the volume was judged with; unknown keeps the catalog's.
    record.medium = pending.medium;
    if (record.medium == MediumType::unknown && t.judged) record.medium = t.judged->medium;
    record.added = existing ? existing->added : std::nullopt;
    return record;
}

// Writes the drive's record in its role and forgets its card files when a card becomes a drive.
void keepTakenUp(TakeUp& t, Catalog& catalog, const std::function<void(const QString&)>& read) {
    const ModelRecords::PendingDrive& pending = t.pending;
    // The record is read and written, with the card answer, in one
    // transaction: counts a scan or a fingerprinting run writes meanwhile are
    // not put back, and a record that cannot be read is not written blank
    // over what the catalog knew, but not kept, like a write that fails.
    try {
        catalog.transaction([&] {
            t.existing = catalog.drive(pending.id);
            if (read) read(pending.id);
            catalog.upsertDrive(takenUpRecord(t));
            catalog.setSetting(RoleKeeping::cardAnswerKey(pending.id),
                               t.role == DriveRole::card ? std::optional<QString>(QStringLiteral("1")) : std::nullopt);
        });
    } catch (const std::exception&) {
        // Told on the GUI thread, and asked again: nothing else follows a role not kept.
        t.unstored = std::current_exception();
        return;
    }
    const std::optional<DriveRecord>& existing = t.existing;
    if (existing && (existing->role == DriveRole::card || existing->role == DriveRole::unassigned) &&
        t.role != DriveRole::card) {
        try {
            catalog.transaction([&] {
                forgetCatalogFiles(pending.id, catalog);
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

RoleKeeping::RoleKeeping(RoleKeepingHost& host, DriveSessions& sessions, VolumeMarks& marks, RoleQuestions& questions,
                         const DriveList& drives, QObject* parent)
    : QObject(parent), host_(host), sessions_(sessions), marks_(marks), questions_(questions), drives_(drives) {}

QString RoleKeeping::cardAnswerKey(const QString& drive) { return CardAnswer::key(drive); }

DriveSession* RoleKeeping::find(const QString& id) const {
    const auto at = sessions_.find(id);
    return at == sessions_.end() ? nullptr : at->second.get();
}

auto RoleKeeping::assign(DriveRole role, const PendingDrive& given) -> Task { return takeUp(role, given, false); }

auto RoleKeeping::takeUp(DriveRole role, const PendingDrive& given, bool nameFromVolume, std::function<void()> then,
                         std::function<bool()> setUpWanted) -> Task {
    PendingDrive pending = given;  // the caller may pass the question itself, which moves on below
    // A prompt shown before the drive was seen again answers with where it was
    // then: the question knows where it is mounted now.
    if (const std::optional<PendingDrive>& asked = questions_.asked(); asked && asked->id == pending.id)
        pending.mount = asked->mount;
    questions_.answered(pending.id);

    // A known drive that looks like a card, kept in its role: its usual work, nothing rewritten.
    if (pending.present && *pending.present == role) {
        return host_.refreshThen([this, id = pending.id, then] {
            const std::optional<QString> mount = host_.mountOf(id);
            if (const std::optional<DriveRecord> stored = host_.drive(id); stored && mount) startNow(*stored, *mount);
            if (then) then();
        });
    }
    if (role == DriveRole::unassigned) {
        marks_.list(pending.id, ModelRecords::OtherDrive{pending.name, pending.mount, QStringLiteral("Not set up"), std::nullopt});
        if (then) then();
        return Tasks::done();
    }
    marks_.drop(pending.id);
    TakeUp start;
    start.pending = pending;
    start.role = role;
    start.seen = host_.now();
    if (const VolumeClassification* known = pluggedValue(find(pending.id), &DriveSession::classification))
        start.judged = *known;
    Catalog* catalog = &host_.catalog();
    std::shared_ptr<const VolumeFacts> facts = host_.sharedVolumeFacts();
    // The volume and the catalog are read and written off this thread; the
    // drive's work and its folder set-up start once the drives are read again.
    const Task task =
        Flow<TakeUp>(this, host_.userPool(), QStringLiteral("taking up the drive ") + pending.id, std::move(start))
            .step([nameFromVolume, facts, catalog](TakeUp& t, const WorkContext&) {
                      readTakenVolume(t, nameFromVolume);
                      if (!t.info || (t.role != DriveRole::working && t.role != DriveRole::backup)) return;
                      t.cardReason = t.judged ? CardReason::of(*t.judged)
                                              : CardReason::at(t.pending.id, t.pending.mount, *facts, *catalog);
                  },
                  [this](TakeUp& t) {
                      if (!t.info || t.info->uuid != t.pending.id) {
                          host_.refreshSoon();
                          return FlowNext::end;
                      }
                      if (t.cardReason) {
                          host_.setMessage(
                              ModelMessage::notice(roleRefusalText(t.pending.name, *t.cardReason, t.role), t.pending.name));
                          t.role = DriveRole::card;
                      }
                      return FlowNext::go;
                  })
            .step([catalog, read = takeUpRead_](TakeUp& t, const WorkContext&) { keepTakenUp(t, *catalog, read); },
                  [this](TakeUp& t) {
                      if (!t.unstored) return FlowNext::go;
                      host_.tellFailure(t.unstored, QStringLiteral("storing the drive ") + t.pending.id,
                                        ModelMessage::failed(t.unstored, t.pending.name));
                      questions_.ask(t.pending);
                      host_.refreshSoon();
                      return FlowNext::end;
                  })
            .await([this](TakeUp&) { return host_.refreshOffThread(); })
            .now([this, setUpWanted = std::move(setUpWanted)](TakeUp& t) {
                assigned(t.pending.id, t.role, t.existing, t.info->mountPoint, t.layout, t.hasLayout,
                         !setUpWanted || setUpWanted());
            })
            .start([then = std::move(then)](TakeUp&, const FlowResult&) {
                if (then) then();
            });
    host_.trackJob([task] { return task; });
    return task;
}

void RoleKeeping::assigned(const QString& id, DriveRole role, const std::optional<DriveRecord>& existing,
                           const QString& mountPoint, const std::optional<FolderTemplate>& layout, bool hasLayout,
                           bool setUpWanted) {
    const std::optional<DriveRecord> stored = host_.drive(id);
    // A card taken up as a drive: its card rows went, and its card check with them.
    if (existing && existing->role == DriveRole::card && role != DriveRole::card) host_.endCardSession(id, false);
    if (stored) startNow(*stored, mountPoint);
    if (role == DriveRole::working) {
        host_.setSelection(id);
        const bool wasWorking = existing && existing->role == DriveRole::working;
        if (!wasWorking && stored && !hasLayout && setUpWanted) {
            if (layout)
                host_.setup().openFolderSetup(*stored, false, *layout);
            else
                host_.setup().startFolderSetup(*stored, false);
        }
    } else if (role == DriveRole::backup) {
        if (!existing || existing->role != DriveRole::backup) host_.offerBackupSetup(id);
    }
}

void RoleKeeping::start(const DriveRecord& given, const QString& givenMount) {
    // Copies: callers pass entries of the drives and mounts, which the refresh replaces.
    host_.refreshThen([this, record = given, mountPoint = givenMount] { startNow(record, mountPoint); });
}

void RoleKeeping::startNow(const DriveRecord& given, const QString& givenMount) {
    // Copies first: callers pass entries of the drives and mounts, which a refresh replaces.
    const DriveRecord record = given;
    const QString mountPoint = givenMount;
    switch (record.role) {
    case DriveRole::card:
    case DriveRole::working: host_.readInTurn(record.uuid, mountPoint, record.role); break;
    case DriveRole::backup: host_.openDrive(record.uuid).readBackup(mountPoint); break;
    case DriveRole::ignore:
    case DriveRole::unassigned:
        marks_.list(record.uuid, ModelRecords::OtherDrive{record.name, mountPoint, QStringLiteral("Ignored"), std::nullopt});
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
    std::exception_ptr unstored;                 // the role could not be written
};

// Stores the role; the card answer goes once the role is kept.
void storeRole(RoleChange& r, Catalog& catalog) {
    const QString& id = r.drive.uuid;
    try {
        catalog.setRole(id, r.role);
    } catch (const std::exception&) {
        // Told on the GUI thread; the drive keeps the role it had.
        r.unstored = std::current_exception();
        return;
    }
    if (r.role != DriveRole::card) {
        try {
            catalog.setSetting(RoleKeeping::cardAnswerKey(id), std::nullopt);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("forgetting the card answer for ") + id);
        }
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

auto RoleKeeping::setRole(const DriveRecord& given, DriveRole role) -> Task {
    if (given.role == role) return Tasks::done();
    answerQuestion(given.uuid);
    RoleChange change;
    change.drive = given;  // may be an entry of the drives, which a refresh replaces
    change.role = role;
    if (const VolumeClassification* known = pluggedValue(find(given.uuid), &DriveSession::classification))
        change.judged = *known;
    if (const DriveSession* session = find(given.uuid)) change.mount = session->pluggedAt();
    // Its jobs stop at once, in its new role as in the card role a refusal gives it;
    // only a working drive's files are watched.
    if (DriveSession* session = find(given.uuid)) {
        session->cancelJobsForNewRole();
        if (role != DriveRole::working) session->stopWatching();
    }
    std::shared_ptr<const VolumeFacts> facts = host_.sharedVolumeFacts();
    Catalog* catalog = &host_.catalog();
    // Whether it looks like a card is read from the volume, and the role
    // stored, off this thread; its work starts once the drives are read again.
    return host_.trackJob([this, change, facts, catalog]() -> Task {
        return Flow<RoleChange>(this, host_.userPool(), QStringLiteral("changing the role of ") + change.drive.uuid, change)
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
                        host_.setMessage(
                            ModelMessage::notice(roleRefusalText(r.drive.name, *r.cardReason, r.role), r.drive.name));
                        changeRole(r.drive, DriveRole::card);
                        return FlowNext::end;
                    }
                    return FlowNext::go;
                })
            .step(
                [catalog](RoleChange& r, const WorkContext&) {
                    storeRole(r, *catalog);
                    if (!r.unstored) readRoleLayout(r, *catalog);
                },
                [this](RoleChange& r) {
                    if (!r.unstored) return FlowNext::go;
                    notKept(r.drive.uuid, r.drive.name, r.unstored, QStringLiteral("storing the role of "));
                    return FlowNext::end;
                })
            .now([this](RoleChange& r) { marks_.drop(r.drive.uuid); })
            .await([this](RoleChange&) { return host_.refreshOffThread(); })
            .now([this](RoleChange& r) { roleSet(r.drive, r.role, r.hasLayout ? std::nullopt : r.layout); })
            .start();
    });
}

void RoleKeeping::roleSet(const DriveRecord& d, DriveRole role, const std::optional<FolderTemplate>& setUpFrom) {
    // Its card check read it as a card: kept, it would be checked so again,
    // as a working drive against itself.
    if (d.role == DriveRole::card) host_.endCardSession(d.uuid, false);
    // With checks off the role is only stored: coming on again reads every
    // drive with the role it has then.
    if (host_.asleep()) return;
    const std::optional<QString> mount = host_.mountOf(d.uuid);
    const std::optional<DriveRecord> stored = host_.drive(d.uuid);
    if (mount && stored) startNow(*stored, *mount);
    host_.recheckCards();
    if (role == DriveRole::backup) {
        host_.offerBackupSetup(d.uuid);
        host_.requestCheck2();
    } else if (role == DriveRole::working || d.role == DriveRole::working || d.role == DriveRole::backup) {
        host_.requestCheck2();
        if (role == DriveRole::working && host_.mountOf(d.uuid) && stored && setUpFrom)
            host_.setup().openFolderSetup(*stored, false, *setUpFrom);
    }
}

void RoleKeeping::changeRole(const DriveRecord& given, DriveRole role) {
    const DriveRecord d = given;  // may be an entry of the drives, which a refresh replaces
    answerQuestion(d.uuid);
    if (role != DriveRole::card) {
        setRole(d, role);
        return;
    }
    if (DriveSession* session = find(d.uuid)) session->cancelJobsForNewRole();
    // A card's files are not watched: its watch as a working drive ends here,
    // not when it is plugged out.
    if (DriveSession* session = find(d.uuid)) session->stopWatching();
    Catalog* catalog = &host_.catalog();
    // The role is stored off this thread; the drives are read again after it,
    // and the card read once they have landed.
    struct CardRole {
        QString id;
        QString name;
        std::exception_ptr unstored;  // the role could not be written
    };
    // A working drive made a card is checked against no more: the cards it
    // made safe are checked again without it.
    const bool wasWorking = d.role == DriveRole::working;
    host_.trackJob([this, catalog, id = d.uuid, name = d.name, wasWorking]() -> Task {
        return Flow<CardRole>(this, host_.userPool(), QStringLiteral("storing the card role of ") + id, CardRole{id, name, {}})
            .step(
                [catalog](CardRole& card, const WorkContext&) {
                    try {
                        catalog->setRole(card.id, DriveRole::card);
                    } catch (const std::exception&) {
                        card.unstored = std::current_exception();  // told on the GUI thread
                    }
                },
                [this](CardRole& card) {
                    if (!card.unstored) return FlowNext::go;
                    // Still catalogued in its old role, it is never read as a card.
                    notKept(card.id, card.name, card.unstored, QStringLiteral("storing the role of "));
                    return FlowNext::end;
                })
            .await([this](CardRole&) { return host_.refreshOffThread(); })
            .now([this, wasWorking](CardRole& card) {
                if (const std::optional<QString> mount = host_.mountOf(card.id))
                    host_.readInTurn(card.id, *mount, DriveRole::card);
                if (wasWorking) host_.checkCardsAgainstNewTargets();
                host_.requestCheck2();
            })
            .start();
    });
}

void RoleKeeping::answerQuestion(const QString& id) {
    // A role given from the drive's row answers the role question about it.
    if (questions_.holds(id)) questions_.answered(id);
}

void RoleKeeping::notKept(const QString& id, const QString& name, const std::exception_ptr& error,
                          const QString& doing) {
    host_.tellFailure(error, doing + id, ModelMessage::failed(error, name));
    // Its jobs stopped for the new role: the work of the role it kept starts again.
    host_.trackJob([this, id] {
        return host_.refreshOffThread([this, id] {
            if (host_.asleep()) return;
            const std::optional<QString> mount = host_.mountOf(id);
            if (const std::optional<DriveRecord> stored = host_.drive(id); stored && mount) startNow(*stored, *mount);
        });
    });
}

namespace {

// What forgetting a drive writes off the GUI thread.
struct Removal {
    QString id;
    QString name;
    bool computerFolder = false;
    bool wasCopyTarget = false;
    std::optional<QString> mount;  // where it is plugged in, to be met again as new
    std::exception_ptr unstored;   // the catalog kept the drive
};

// A folder on this computer goes from the list of roots with its record, in
// one transaction: a failure of either keeps both.
void forgetDrive(Removal& r, Catalog& catalog) {
    try {
        if (r.computerFolder) {
            ComputerFolders::forgetDrive(r.id, catalog);
        } else {
            catalog.removeDrive(r.id);
        }
    } catch (const std::exception&) {
        r.unstored = std::current_exception();  // told on the GUI thread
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

void RoleKeeping::remove(const DriveRecord& given) {
    Removal r;
    r.id = given.uuid;  // `given` may be an entry of the drives, which a refresh replaces
    r.name = given.name;
    r.computerFolder = given.isComputerFolder();
    DriveSession* session = find(r.id);
    if (!r.computerFolder && session && session->mount()) {
        r.mount = session->mount();
    } else if (!r.computerFolder && session && session->other()) {
        r.mount = session->other()->mount;
    }
    // A drive forgotten is watched no more: met again as new, its role starts its work.
    if (session) {
        session->stopWatching();
        session->cancelJobsForNewRole();
    }
    Catalog* catalog = &host_.catalog();
    // The catalog is written off this thread; the drive is met again once the
    // drives are read again.
    host_.trackJob([this, catalog, r]() -> Task {
        const QString doing = QStringLiteral("forgetting the drive ") + r.id;
        return Flow<Removal>(this, host_.userPool(), doing, r)
            .step([catalog](Removal& removal, const WorkContext&) { forgetDrive(removal, *catalog); },
                  [this](Removal& removal) {
                      if (removal.unstored) {
                          // Still catalogued: nothing of a drive forgotten follows, and its work goes on.
                          notKept(removal.id, removal.name, removal.unstored, QStringLiteral("forgetting the drive "));
                          return FlowNext::end;
                      }
                      // Forgotten: its pick as the copy target and its marks go with it.
                      removal.wasCopyTarget = host_.forgetCopyTarget(removal.id);
                      marks_.drop(removal.id);
                      return FlowNext::go;
                  })
            .await([this](Removal& removal) {
                return removal.wasCopyTarget ? host_.writeSettingsLater(forgetCopyTarget) : Tasks::done();
            })
            .await([this](Removal&) { return host_.refreshOffThread(); })
            .now([this](Removal& removal) {
                if (removal.mount) host_.volumeSeen(*removal.mount, true);
                host_.recheckCards();
                host_.requestCheck2();
            })
            .start();
    });
}

std::vector<DriveRecord> RoleKeeping::catalogued() const {
    std::vector<DriveRecord> list;
    std::copy_if(drives_.all().begin(), drives_.all().end(), std::back_inserter(list), [](const DriveRecord& d) {
        return d.role == DriveRole::working || d.role == DriveRole::backup || d.role == DriveRole::ignore;
    });
    std::stable_sort(list.begin(), list.end(), [](const DriveRecord& a, const DriveRecord& b) {
        const QString ra = DriveRoles::text(a.role), rb = DriveRoles::text(b.role);
        if (ra != rb) return ra < rb;
        return DriveList::shownBefore(a, b);
    });
    return list;
}
