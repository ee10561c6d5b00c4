/*
 * Keeps the backup choices in memory for the model's thread: a setter changes the kept value,
 * queues the catalog write, then emits `changed`. Drives not read yet are read on the same queue
 * as the writes, and the result is merged back on the model's thread. What the user set before
 * such a read landed is marked in `setBeforeRead_`, so the merge fills in only the rest.
 */
#include "VeskarModel/Backups/BackupChoicesKeeping.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Settings/SettingWrites.h"

#include <QStringList>
#include <QThread>

#include <map>
#include <set>
#include <utility>

namespace {
// The choices of the drives not read yet, as the read off the GUI thread found them.
struct BackupChoicesNewRead {};
// Filled by the read step and handed by value to the landing step, so the two threads share none
// of it. An id is in `drives` or in `unread`, not in both.
struct DrivesRead {
    std::map<QString, BackupChoices::Drive> drives;
    std::set<QString> unread;
    // "backup.afterCard", when it was to be read again and read.
    std::optional<bool> afterCard;
};
}  // namespace

// The list, the catalog's pointer and the queue are held by reference and must outlive this
// object. The catalog may still be unopened here: its pointer is first taken in `readNewDrives`.
BackupChoicesKeeping::BackupChoicesKeeping(const DriveList& drives, const std::unique_ptr<Catalog>& catalog,
                                           SettingWrites& writes, WriteLater writeLater, QObject* parent)
    : QObject(parent), drives_(drives), catalog_(catalog), writes_(writes), writeLater_(std::move(writeLater)) {}

const BackupChoices& BackupChoicesKeeping::choices() const {
    onThread();
    return choices_;
}

std::vector<DriveRecord> BackupChoicesKeeping::targets() const {
    onThread();
    const CatalogThreadGuard::Forbid noCatalog;
    std::vector<DriveRecord> out;
    for (const DriveRecord& d : drives_.all()) {
        if (d.role == DriveRole::backup && choices_.isOn(d.uuid) && choices_.place(d.uuid)) out.push_back(d);
    }
    return out;
}

std::vector<DriveRecord> BackupChoicesKeeping::unreadDrives() const {
    onThread();
    const CatalogThreadGuard::Forbid noCatalog;
    std::vector<DriveRecord> out;
    for (const DriveRecord& d : drives_.all()) {
        if (d.role != DriveRole::backup || !choices_.unread.contains(d.uuid)) continue;
        // Set by the user meanwhile to take backups: a target already.
        if (choices_.isOn(d.uuid) && choices_.place(d.uuid)) continue;
        out.push_back(d);
    }
    return out;
}

void BackupChoicesKeeping::setAfterCard(bool on) {
    onThread();
    choices_.afterCard = on;
    // A read already under way finds this cleared when it lands and leaves the user's value alone.
    choices_.afterCardUnread = false;
    writeLater_([on](Catalog& catalog) { BackupTo::setAfterCard(on, catalog); });
    emit changed();
}

void BackupChoicesKeeping::setKeepsAwake(bool on) {
    onThread();
    choices_.keepsAwake = on;
    writeLater_([on](Catalog& catalog) { BackupTo::setKeepsAwake(on, catalog); });
    emit changed();
}

auto BackupChoicesKeeping::setBeforeRead(const QString& drive) -> SetBeforeRead* {
    // The first change gives the drive an entry in `drives`, so `knows` turns true although its
    // stored choices are still unread. The mark tells that state from a drive really read.
    if (choices_.knows(drive) && !setBeforeRead_.contains(drive)) return nullptr;
    return &setBeforeRead_[drive];
}

void BackupChoicesKeeping::setOn(const QString& drive, bool on) {
    onThread();
    // Must come before the next line: `drives[drive]` creates the entry, and an unread drive would
    // then pass for a known one and get no mark.
    if (SetBeforeRead* set = setBeforeRead(drive)) set->on = true;
    choices_.drives[drive].on = on;
    writeLater_([drive, on](Catalog& catalog) { BackupTo::setOn(drive, on, catalog); });
    emit changed();
}

void BackupChoicesKeeping::setPlace(const QString& drive, const std::optional<BackupTo::Place>& place) {
    onThread();
    // Kept as it will read back: a folder that is no plain path is not stored.
    std::optional<BackupTo::Place> kept = place;
    // With the place reset, `targets` passes over the drive and a new request for it asks where
    // again.
    if (kept && kept->kind == BackupTo::Place::Case::inside && !BackupTo::isPlainPath(kept->folder)) kept.reset();
    // Marked also when the place is none, so a cleared place is not brought back by the read.
    if (SetBeforeRead* set = setBeforeRead(drive)) set->place = true;
    choices_.drives[drive].place = kept;
    writeLater_([drive, place](Catalog& catalog) { BackupTo::setPlace(drive, place, catalog); });
    emit changed();
}

void BackupChoicesKeeping::keepRead(BackupChoices read) {
    onThread();
    // Replaces every kept choice without merging, so it has to run before the first setter.
    choices_ = std::move(read);
}

auto BackupChoicesKeeping::readNewDrives() -> Task {
    onThread();
    QStringList unread;
    for (const DriveRecord& d : drives_.all()) {
        // A drive that failed to read has no entry, so it is picked again here; one the user has
        // set since has an entry, and is picked by its mark.
        if (d.role == DriveRole::backup && (!choices_.knows(d.uuid) || setBeforeRead_.contains(d.uuid)))
            unread << d.uuid;
    }
    const bool afterCard = choices_.afterCardUnread;
    if (unread.isEmpty() && !afterCard) return Tasks::done();
    Catalog* catalog = catalog_.get();
    // On the queue of the setting writes, so it reads what was written before it.
    return Flow<BackupChoicesNewRead>(this, writes_.pool(), QStringLiteral("reading the backup settings of new drives"))
        .step([catalog, unread, afterCard](BackupChoicesNewRead&, const WorkContext&) {
                  DrivesRead read;
                  read.drives = BackupChoices::readDrives(*catalog, unread, read.unread);
                  if (afterCard) {
                      try {
                          read.afterCard = BackupTo::storedAfterCard(*catalog);
                      } catch (const std::exception&) {
                          ModelFailure::passedOver(
                              QStringLiteral("reading again whether cards are backed up after their copy"));
                      }
                  }
                  return read;
              },
              [this](BackupChoicesNewRead&, DrivesRead read) {
                  // One that failed again stays unread, and is read again with the drives.
                  choices_.unread.insert(read.unread.begin(), read.unread.end());
                  bool learnt = false;
                  // The user's own choice, made since, stays.
                  if (read.afterCard && choices_.afterCardUnread) {
                      choices_.afterCard = *read.afterCard;
                      choices_.afterCardUnread = false;
                      learnt = true;
                  }
                  for (auto& [id, drive] : read.drives) {
                      choices_.unread.erase(id);
                      // A drive the user set before its read landed keeps what
                      // was set, and takes the rest from what was stored.
                      if (const auto set = setBeforeRead_.find(id); set != setBeforeRead_.end()) {
                          BackupChoices::Drive& kept = choices_.drives[id];
                          // For example, the user switches an unread drive on, and the catalog
                          // holds off with a place: `on` is marked and stays true, `place` is not
                          // and comes from the catalog. The drive is then a target.
                          if (!set->second.on) kept.on = drive.on;
                          if (!set->second.place) kept.place = drive.place;
                          // From here on the drive is known, and later changes to it need no mark.
                          setBeforeRead_.erase(set);
                          learnt = true;
                          continue;
                      }
                      // Known without a mark: its choices were brought by another read, and
                      // changes made since leave no mark. This result may be older, so it must not
                      // replace them.
                      if (choices_.knows(id)) continue;
                      choices_.drives[id] = std::move(drive);
                      learnt = true;
                  }
                  if (learnt) emit changed();
              })
        .start();
}

void BackupChoicesKeeping::onThread() const {
    // Checked only in builds with Qt's asserts on. The kept choices have no lock, so this rule is
    // all that keeps them from being used by two threads at once.
    Q_ASSERT_X(QThread::currentThread() == thread(), "BackupChoicesKeeping", "used off the thread that owns it");
}
