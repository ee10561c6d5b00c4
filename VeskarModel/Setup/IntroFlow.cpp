#include "VeskarModel/Setup/IntroFlow.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Setup/ComputerFolderForm.h"
#include "VeskarModel/Setup/FolderSetupSession.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/Setup/IntroServices.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/VolumeRoots.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <exception>

// The first-run intro's steps and its reads of the volumes mounted now. While
// the intro or a folder set-up shows, a card's pop-up is held (the model's).

namespace {

QString introMediumWord(MediumType medium) {
    switch (medium) {
    case MediumType::ssd: return QStringLiteral("SSD");
    case MediumType::hdd: return QStringLiteral("HDD");
    case MediumType::unknown: break;
    }
    return QStringLiteral("Drive");
}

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
std::optional<QString> firstIntroPick(const std::vector<IntroFlow::IntroDrive>& offered) {
    auto pick = std::find_if(offered.begin(), offered.end(),
                             [](const IntroFlow::IntroDrive& d) { return !d.isCard && d.isWorking; });
    if (pick == offered.end())
        pick = std::find_if(offered.begin(), offered.end(), [](const IntroFlow::IntroDrive& d) { return !d.isCard; });
    return pick == offered.end() ? std::nullopt : std::optional(pick->id);
}

// The offered drives from the volumes read and the drives the program knows now.
std::vector<IntroFlow::IntroDrive> introDrivesOf(const std::vector<IntroVolume>& volumes,
                                                 const IntroServices& services) {
    std::vector<IntroFlow::IntroDrive> offered;
    for (const IntroVolume& v : volumes) {
        const std::optional<DriveRecord> known = services.drive(v.info.uuid);
        if (v.c.kind == VolumeKind::card || v.c.inCardReader || (known && known->role == DriveRole::card)) {
            offered.push_back({v.info.uuid, v.info.name, QStringLiteral("SD card \u00B7 cards aren't working drives"),
                               v.info.mountPoint, true, false});
            continue;
        }
        QStringList detail;
        if (v.hardware.model && !v.hardware.model->isEmpty()) detail << *v.hardware.model;
        detail << introMediumWord(v.c.medium);
        offered.push_back({v.info.uuid, known ? DriveList::shownName(*known) : v.info.name, detail.join(QStringLiteral(" \u00B7 ")),
                           v.info.mountPoint, false, known && known->role == DriveRole::working});
    }
    std::stable_sort(offered.begin(), offered.end(),
                     [](const IntroFlow::IntroDrive& a, const IntroFlow::IntroDrive& b) {
                         if (a.isCard != b.isCard) return !a.isCard;
                         if (a.isWorking != b.isWorking) return a.isWorking;
                         return a.name < b.name;
                     });
    return offered;
}

}  // namespace

IntroFlow::IntroFlow(IntroServices& services) : services_(services) {}

// A read still running lands nowhere once this is gone; the model waits for its pools before it goes.
IntroFlow::~IntroFlow() = default;

void IntroFlow::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "IntroFlow", "used off the thread that owns it");
}

void IntroFlow::setIntro(std::optional<IntroStep> value) {
    onThread();
    if (value != IntroStep::drive) pickDue_ = false;
    if (value != step_) ++uses_;  // a drive chosen on the page left is not waited for any more
    step_ = value;
    emit changed(Part::step);
}

void IntroFlow::setIntroMorePage(int64_t value) {
    onThread();
    morePage_ = value;
    emit changed(Part::morePage);
}

void IntroFlow::setIntroComputerPicked(bool value) {
    onThread();
    computerPicked_ = value;
    emit changed(Part::computerPicked);
}

void IntroFlow::setIntroPick(std::optional<QString> value) {
    onThread();
    pick_ = std::move(value);
    emit changed(Part::pick);
}

void IntroFlow::setChosen(std::optional<QString> value) {
    chosen_ = std::move(value);
    emit changed(Part::chosen);
}

void IntroFlow::setNotificationsOK(std::optional<bool> value) {
    notificationsOK_ = value;
    emit changed(Part::notificationsOK);
}

void IntroFlow::complete(bool firstTime) {
    if (firstTime && services_.introDone()) return;
    services_.markIntroDone();
}

void IntroFlow::startIntro(bool force) {
    onThread();
    // With checks off only the first welcome comes; "Show" waits for checks on.
    if ((force && services_.asleep()) || (!force && services_.introDone())) return;
    setIntro(IntroStep::welcome);
    setChosen(std::nullopt);
    // The answer may come on any thread: it is applied on this object's.
    services_.hooks().notifications.notificationsAllowed([guard = QPointer<IntroFlow>(this)](std::optional<bool> allowed) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, allowed] {
            if (guard) guard->setNotificationsOK(allowed);
        }, Qt::QueuedConnection);
    });
    services_.hooks().windows.showSetup();
}

void IntroFlow::allowNotifications() {
    onThread();
    services_.hooks().notifications.requestNotifications([guard = QPointer<IntroFlow>(this)](bool granted) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, granted] {
            if (guard) guard->setNotificationsOK(granted);
        }, Qt::QueuedConnection);
    });
}

void IntroFlow::introNext() {
    onThread();
    if (step_ == IntroStep::welcome) {
        setIntro(IntroStep::access);
    } else if (step_ == IntroStep::access) {
        setIntro(IntroStep::drive);
        // The volumes are read off this thread; the first pick is made when
        // they land, unless a drive picked before (the user came back to the
        // access page) is still offered.
        pickDue_ = true;
        readIntroDrives();
    }
}

void IntroFlow::introBack() {
    onThread();
    if (step_ == IntroStep::access) {
        setIntro(IntroStep::welcome);
    } else if (step_ == IntroStep::drive) {
        setIntro(IntroStep::access);
    } else if (step_ == IntroStep::computerFolder) {
        setIntro(IntroStep::drive);
    }
}

IntroFlow::Task IntroFlow::readIntroDrives() {
    onThread();
    const int64_t generation = ++drivesRead_;
    std::shared_ptr<const VolumeFacts> facts = services_.sharedVolumeFacts();
    Catalog* catalog = &services_.catalog();
    const bool allowDiskImages = DriveScopes::allowsDiskImages(services_.scope());
    struct Read {
        std::vector<IntroVolume> volumes;
    };
    return Flow<Read>(this, services_.setupPool(), QStringLiteral("reading the volumes the intro offers"), Read{})
        .step([facts, catalog, allowDiskImages](Read& r, const WorkContext&) {
            r.volumes = readIntroVolumes(VolumeRoots::entries(), *facts, *catalog, allowDiskImages);
        })
        .now([this, generation](Read& r) {
            // A later read was asked for: it lands instead.
            if (generation != drivesRead_) return;
            std::optional<std::vector<IntroDrive>> offered = introDrivesOf(r.volumes, services_);
            // Picked first, so the list the page builds shows the pick; a
            // drive the user picked meanwhile stands.
            if (pickDue_ && step_ == IntroStep::drive) {
                pickDue_ = false;
                const bool stillOffered = pick_ && std::any_of(offered->begin(), offered->end(), [&](const IntroDrive& d) {
                                              return d.id == *pick_ && !d.isCard;
                                          });
                if (!stillOffered) setIntroPick(firstIntroPick(*offered));
            }
            if (offered == offered_) return;
            offered_ = std::move(offered);
            emit changed(Part::offered);
        })
        .start();
}

void IntroFlow::introUse(const IntroDrive& given) {
    onThread();
    const IntroDrive chosen = given;
    if (chosen.isCard) return;
    // The drive being taken up for this page already (a double click): that goes on.
    if (chosen_ == chosen.id && awaited(takingUp_)) return;
    const int64_t use = ++uses_;
    takingUp_ = use;
    setChosen(chosen.id);
    const std::optional<DriveRecord> known = services_.drive(chosen.id);
    if (known && known->role == DriveRole::working) {
        useWorking(*known, use);
        return;
    }
    ModelRecords::PendingDrive pending;
    pending.id = chosen.id;
    pending.mount = chosen.mount;
    pending.suggestion = DriveRole::working;
    // Named as its volume is once that is read, off this thread with the rest of taking it up.
    pending.name = chosen.name;
    // Left meanwhile (Back, Not now, the window closed, another drive chosen):
    // the drive stays taken up, but neither its folder set-up nor a page of
    // the intro comes up in place of where the user went.
    const QPointer<IntroFlow> guard(this);
    const auto awaitedNow = [guard, use] { return guard && guard->awaited(use); };
    services_.takeUpWorking(pending, awaitedNow, [guard, awaitedNow, id = chosen.id] {
        if (!guard) return;
        if (!awaitedNow()) return guard->complete(false);
        FolderSetupSession& setup = guard->services_.setup();
        // A drive that the assignment refused (it looks like a card) gets no folder set-up.
        if (!setup.folderSetup()) {
            const std::optional<DriveRecord> stored = guard->services_.drive(id);
            if (stored && stored->role == DriveRole::working) setup.startFolderSetup(*stored, false);
        }
        guard->tookUp();
    });
}

// A working drive chosen: all set when it has a layout, else its folder set-up
// opens. Its layout is read off this thread first.
void IntroFlow::useWorking(const DriveRecord& known, int64_t use) {
    struct Layout {
        DriveRecord drive;
        std::optional<FolderTemplate> saved;
        FolderTemplate draft;  // when none was saved: the default
    };
    Catalog* catalog = &services_.catalog();
    services_.trackJob([this, catalog, known, use]() -> Task {
        return Flow<Layout>(this, services_.setupPool(), QStringLiteral("reading the folder layout of ") + known.uuid,
                            Layout{known, std::nullopt, {}})
            .step([catalog](Layout& l, const WorkContext&) {
                l.saved = FolderTemplate::saved(l.drive.uuid, *catalog);
                if (!l.saved) l.draft = FolderTemplate::forDrive(l.drive.uuid, *catalog);
            })
            .now([this, use](Layout& l) {
                // Another drive chosen meanwhile, or the page left: that stands.
                if (!awaited(use)) return;
                if (l.saved) {
                    // The all-set page shows it.
                    services_.holdLayout(l.drive.uuid, *l.saved);
                    complete(false);
                    setIntro(IntroStep::allSet);
                    return;
                }
                services_.setup().openFolderSetup(l.drive, false, l.draft);
                tookUp();
            })
            .start();
    });
}

void IntroFlow::tookUp() {
    FolderSetupSession& setup = services_.setup();
    if (setup.folderSetup()) {
        setup.markFromIntro();
        complete(false);
        setIntro(std::nullopt);
    } else {
        complete(false);
        setIntro(IntroStep::allSet);
    }
}

void IntroFlow::computerFolderTakenUp(const QString& id) {
    onThread();
    setChosen(id);
    services_.setup().markFromIntro();
    complete(false);
    setIntro(std::nullopt);
}

void IntroFlow::computerFolderNotTakenUp() {
    onThread();
    complete(false);
}

void IntroFlow::introNotNow() {
    onThread();
    setChosen(std::nullopt);
    complete(false);
    setIntro(IntroStep::allSet);
}

void IntroFlow::introUseComputer() {
    onThread();
    services_.computerFolders().setComputerError(std::nullopt);
    setIntro(IntroStep::computerFolder);
}

std::optional<DriveRecord> IntroFlow::allSetDrive() const {
    onThread();
    if (chosen_) {
        if (std::optional<DriveRecord> chosen = services_.drive(chosen_)) return chosen;
    }
    std::vector<DriveRecord> working = services_.workingDrives();
    std::stable_sort(working.begin(), working.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return a.name < b.name; });
    if (working.empty()) return std::nullopt;
    return working.front();
}

void IntroFlow::allSetChangeFolders() {
    onThread();
    const std::optional<DriveRecord> d = allSetDrive();
    if (!d) return;
    setIntro(std::nullopt);
    services_.setup().startFolderSetup(*d, true);
}

void IntroFlow::introShowLastPage() {
    onThread();
    if (lastPages_.empty()) {
        finishIntro();
        return;
    }
    services_.setup().close();
    complete(true);
    setIntroMorePage(0);
    setIntro(IntroStep::more);
}

void IntroFlow::introNextPage() {
    onThread();
    if (step_ != IntroStep::more) return;
    if (morePage_ + 1 < static_cast<int64_t>(lastPages_.size())) setIntroMorePage(morePage_ + 1);
}

void IntroFlow::introPreviousPage() {
    onThread();
    if (step_ != IntroStep::more) return;
    if (morePage_ < 1) {
        setIntro(IntroStep::allSet);
    } else {
        setIntroMorePage(morePage_ - 1);
    }
}

void IntroFlow::finishIntro() {
    onThread();
    complete(true);
    setIntro(std::nullopt);
    if (!services_.setup().folderSetup()) services_.hooks().windows.closeSetup();
    services_.popover().releaseHeld();
}
