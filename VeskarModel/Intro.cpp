#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/ModelSettings.h"

#include "Platform/Folders.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/DriveScope.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>
#include <algorithm>
#include <exception>

// The first-run intro: welcome, access (notifications, open at login), the
// choice of the working drive among the volumes mounted now (or a folder on
// this computer instead), all set, and the extra last pages. While the intro
// or a folder set-up shows, a card's pop-up is held (only the latest).

namespace {

const QString introDoneKey = QStringLiteral("intro.done");

QString mediumWord(MediumType medium) {
    switch (medium) {
    case MediumType::ssd: return QStringLiteral("SSD");
    case MediumType::hdd: return QStringLiteral("HDD");
    case MediumType::unknown: break;
    }
    return QStringLiteral("Drive");
}

}  // namespace

auto AppModel::intro() const -> const std::optional<IntroStep>& {
    onModelThread();
    return intro_;
}

void AppModel::setIntro(std::optional<IntroStep> value) {
    if (value != IntroStep::drive) introPickDue_ = false;
    publish(intro_, value, Field::intro);
}

auto AppModel::introLastPages() const -> const std::vector<IntroLastPage>& {
    onModelThread();
    return introLastPages_;
}

bool AppModel::introDone() const {
    onModelThread();
    return kept_.introDone;
}

void AppModel::completeIntro(bool firstTime) {
    if (firstTime && introDone()) return;
    changeKept([](KeptSettings& k) { k.introDone = true; });
    // A failed write is logged; the intro counts as done for this run.
    writeSettingsLater([](Catalog& catalog) { ModelSettings::write(catalog, introDoneKey, QStringLiteral("yes")); });
    hooks_.loginAndUpdates.setOpenAtLogin(true);
    startDownloadsWatch();
}

void AppModel::startIntro(bool force) {
    onModelThread();
    if (!force && introDone()) return;
    setIntro(IntroStep::welcome);
    publish(introChosen_, std::optional<QString>(), Field::introChosen);
    // The answer may come on any thread: it is applied on the model's.
    hooks_.notifications.notificationsAllowed([guard = QPointer<AppModel>(this)](std::optional<bool> allowed) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, allowed] {
            if (guard) guard->publish(guard->notificationsOK_, allowed, Field::notificationsOK);
        }, Qt::QueuedConnection);
    });
    hooks_.windows.showSetup();
}

void AppModel::allowNotifications() {
    onModelThread();
    hooks_.notifications.requestNotifications([guard = QPointer<AppModel>(this)](bool granted) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, granted] {
            if (guard) guard->publish(guard->notificationsOK_, std::optional(granted), Field::notificationsOK);
        }, Qt::QueuedConnection);
    });
}

void AppModel::introNext() {
    onModelThread();
    if (intro_ == IntroStep::welcome) {
        setIntro(IntroStep::access);
    } else if (intro_ == IntroStep::access) {
        setIntro(IntroStep::drive);
        // The volumes are read off this thread; the first pick is made when they land.
        setIntroPick(std::nullopt);
        introPickDue_ = true;
        readIntroDrives();
    }
}

void AppModel::introBack() {
    onModelThread();
    if (intro_ == IntroStep::access) {
        setIntro(IntroStep::welcome);
    } else if (intro_ == IntroStep::drive) {
        setIntro(IntroStep::access);
    } else if (intro_ == IntroStep::computerFolder) {
        setIntro(IntroStep::drive);
    }
}

namespace {

// One mounted volume the intro may offer, as read off the GUI thread.
struct IntroVolume {
    ReadOnlyFile::VolumeInfo info;
    VolumeHardware hardware;
    VolumeClassification c;
};

// The volume roots' entries, their facts, hardware, saved layouts and kinds:
// everything of the intro's drive list that reads the disk or the catalog.
std::vector<IntroVolume> readIntroVolumes(const QStringList& paths, const VolumeFacts& facts, Catalog& catalog,
                                          bool allowDiskImages) {
    std::vector<IntroVolume> out;
    for (const QString& path : paths) {
        if (!Mounts::allow(path)) continue;
        IntroVolume v;
        try {
            v.info = facts.volumeInfo(path);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the volume at ") + path);
            continue;
        }
        v.hardware = facts.hardware(v.info.mountPoint);
        std::optional<FolderTemplate> layout;
        try {
            layout = FolderTemplate::saved(v.info.uuid, catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + v.info.uuid);
        }
        v.c = VolumeClassifier::classify(v.info.mountPoint, v.hardware, allowDiskImages, layout);
        if (v.c.kind == VolumeKind::ignored) continue;
        out.push_back(std::move(v));
    }
    return out;
}

// The drive page's first pick: the working drive, else the first drive that is no card.
std::optional<QString> firstIntroPick(const std::vector<AppModel::IntroDrive>& offered) {
    auto pick = std::find_if(offered.begin(), offered.end(),
                             [](const AppModel::IntroDrive& d) { return !d.isCard && d.isWorking; });
    if (pick == offered.end())
        pick = std::find_if(offered.begin(), offered.end(), [](const AppModel::IntroDrive& d) { return !d.isCard; });
    return pick == offered.end() ? std::nullopt : std::optional(pick->id);
}

// The offered drives from the volumes read and the drives the model knows now.
std::vector<AppModel::IntroDrive> introDrivesOf(const std::vector<IntroVolume>& volumes, const AppModel& model) {
    std::vector<AppModel::IntroDrive> offered;
    for (const IntroVolume& v : volumes) {
        const std::optional<DriveRecord> known = model.drive(v.info.uuid);
        if (v.c.kind == VolumeKind::card || v.c.inCardReader || (known && known->role == DriveRole::card)) {
            offered.push_back({v.info.uuid, v.info.name, QStringLiteral("SD card \u00B7 cards aren't working drives"),
                               v.info.mountPoint, true, false});
            continue;
        }
        QStringList detail;
        if (v.hardware.model && !v.hardware.model->isEmpty()) detail << *v.hardware.model;
        detail << mediumWord(v.c.medium);
        offered.push_back({v.info.uuid, known ? known->name : v.info.name, detail.join(QStringLiteral(" \u00B7 ")),
                           v.info.mountPoint, false, known && known->role == DriveRole::working});
    }
    std::stable_sort(offered.begin(), offered.end(), [](const AppModel::IntroDrive& a, const AppModel::IntroDrive& b) {
        if (a.isCard != b.isCard) return !a.isCard;
        if (a.isWorking != b.isWorking) return a.isWorking;
        return a.name < b.name;
    });
    return offered;
}

}  // namespace

AppModel::Task AppModel::readIntroDrives() {
    onModelThread();
    const int64_t generation = ++introDrivesRead_;
    std::shared_ptr<const VolumeFacts> facts = facts_;
    Catalog* catalog = catalog_.get();
    const bool allowDiskImages = DriveScopes::allowsDiskImages(scope_);
    const QFuture<std::vector<IntroVolume>> read =
        QtConcurrent::run(&pool(Pool::userInitiated), [facts, catalog, allowDiskImages] {
            return readIntroVolumes(volumeRootEntries(), *facts, *catalog, allowDiskImages);
        });
    auto asked = Tasks::startedPromise();
    Tasks::whenFinished<std::vector<IntroVolume>>(
        this, read, [this, generation, asked](const QFuture<std::vector<IntroVolume>>& f) {
            // A later read was asked for: it lands instead.
            if (generation == introDrivesRead_) {
                try {
                    std::optional<std::vector<IntroDrive>> offered = introDrivesOf(f.result(), *this);
                    // Picked first, so the list the page builds shows the pick;
                    // a drive the user picked meanwhile stands.
                    if (introPickDue_ && intro_ == IntroStep::drive) {
                        introPickDue_ = false;
                        if (!introPick_) setIntroPick(firstIntroPick(*offered));
                    }
                    if (offered != introOffered_) publish(introOffered_, std::move(offered), Field::introOffered);
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("reading the volumes the intro offers"));
                }
            }
            asked->finish();
        });
    return asked->future();
}

auto AppModel::introOffered() const -> const std::optional<std::vector<IntroDrive>>& {
    onModelThread();
    return introOffered_;
}

void AppModel::introUse(const IntroDrive& given) {
    onModelThread();
    const IntroDrive chosen = given;
    if (chosen.isCard) return;
    publish(introChosen_, std::optional(chosen.id), Field::introChosen);
    const std::optional<DriveRecord> known = drive(chosen.id);
    if (known && known->role == DriveRole::working) {
        introUseWorking(*known);
        return;
    }
    PendingDrive pending;
    pending.id = chosen.id;
    pending.mount = chosen.mount;
    pending.suggestion = DriveRole::working;
    // Named as its volume is once that is read, off this thread with the rest of taking it up.
    pending.name = chosen.name;
    takeUp(DriveRole::working, pending, true, [this, id = chosen.id] {
        // A drive that the assignment refused (it looks like a card) gets no folder set-up.
        if (!setup_->folderSetup()) {
            if (const std::optional<DriveRecord> stored = drive(id); stored && stored->role == DriveRole::working)
                setup_->startFolderSetup(*stored, false);
        }
        introTookUp();
    });
}

// A working drive chosen: all set when it has a layout, else its folder set-up
// opens. Its layout is read off this thread first.
void AppModel::introUseWorking(const DriveRecord& known) {
    struct Layout {
        DriveRecord drive;
        std::optional<FolderTemplate> saved;
        FolderTemplate draft;  // when none was saved: the default
    };
    Catalog* catalog = catalog_.get();
    trackJob([this, catalog, known]() -> Task {
        return Flow<Layout>(this, userInitiated_, QStringLiteral("reading the folder layout of ") + known.uuid,
                            Layout{known, std::nullopt, {}})
            .step([catalog](Layout& l, const WorkContext&) {
                l.saved = FolderTemplate::saved(l.drive.uuid, *catalog);
                if (!l.saved) l.draft = FolderTemplate::forDrive(l.drive.uuid, *catalog);
            })
            .now([this](Layout& l) {
                // Another drive chosen meanwhile, or the intro left: that stands.
                if (introChosen_ != l.drive.uuid || !intro_) return;
                if (l.saved) {
                    // The all-set page shows it (Field::sheetFacts).
                    knownDrives_.open(l.drive.uuid).layout = *l.saved;
                    announce(Field::sheetFacts);
                    completeIntro(false);
                    setIntro(IntroStep::allSet);
                    return;
                }
                setup_->openFolderSetup(l.drive, false, l.draft);
                introTookUp();
            })
            .start();
    });
}

void AppModel::introTookUp() {
    if (setup_->folderSetup()) {
        setup_->markFromIntro();
        completeIntro(false);
        setIntro(std::nullopt);
    } else {
        completeIntro(false);
        setIntro(IntroStep::allSet);
    }
}

void AppModel::introNotNow() {
    onModelThread();
    publish(introChosen_, std::optional<QString>(), Field::introChosen);
    completeIntro(false);
    setIntro(IntroStep::allSet);
}

void AppModel::introUseComputer() {
    onModelThread();
    computerForm_->setComputerError(std::nullopt);
    setIntro(IntroStep::computerFolder);
}

std::optional<DriveRecord> AppModel::allSetDrive() const {
    onModelThread();
    if (introChosen_) {
        if (std::optional<DriveRecord> chosen = drive(introChosen_)) return chosen;
    }
    std::vector<DriveRecord> working = workingDrives();
    std::stable_sort(working.begin(), working.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return a.name < b.name; });
    if (working.empty()) return std::nullopt;
    return working.front();
}

void AppModel::allSetChangeFolders() {
    onModelThread();
    const std::optional<DriveRecord> d = allSetDrive();
    if (!d) return;
    setIntro(std::nullopt);
    setup_->startFolderSetup(*d, true);
}

void AppModel::introShowLastPage() {
    onModelThread();
    if (introLastPages_.empty()) {
        finishIntro();
        return;
    }
    setup_->close();
    completeIntro(true);
    setIntroMorePage(0);
    setIntro(IntroStep::more);
}

void AppModel::introNextPage() {
    onModelThread();
    if (intro_ != IntroStep::more) return;
    if (introMorePage_ + 1 < static_cast<int64_t>(introLastPages_.size())) setIntroMorePage(introMorePage_ + 1);
}

void AppModel::introPreviousPage() {
    onModelThread();
    if (intro_ != IntroStep::more) return;
    if (introMorePage_ < 1) {
        setIntro(IntroStep::allSet);
    } else {
        setIntroMorePage(introMorePage_ - 1);
    }
}

void AppModel::finishIntro() {
    onModelThread();
    completeIntro(true);
    setIntro(std::nullopt);
    if (!setup_->folderSetup()) hooks_.windows.closeSetup();
    releaseHeldPopup();
}

void AppModel::popUpOrHold(const QString& key) {
    onModelThread();
    if (!intro_ && !setup_->folderSetup()) {
        hooks_.windows.needsAttention(key);
        return;
    }
    heldPopup_ = key;
}
