#include "VeskarModel/Sorting/SortSession.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/AssetsFolder.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Cards/CopyTurns.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/Sorting/SortSettings.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/CopyWork.h"
#include "VeskarModel/RunReport.h"
#include "VeskarModel/StopFlags.h"
#include "VeskarModel/TwinWatch.h"
#include "VeskarModel/Sorting/SortRoute.h"

#include <QPointer>
#include <QtConcurrent>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// The sort copy: the Assets folder and the plan (made off the model's thread),
// the clash question, the verified copy on one of the model's copy threads
// with its progress and stop, the result, and the catalogue after it.

// What preparing a copy came to: the plan, or the sentence why there is none.
struct SortSession::Prepared {
    std::optional<VerifiedCopy::Plan> plan;
    std::optional<QString> problem;
    std::optional<int> binEmptiesAfter;  // the desktop's Bin, for the result's warning
};

std::vector<SortDownloads::Download> SortSession::pickedDownloads() const {
    std::vector<SortDownloads::Download> out;
    if (!state_) return out;
    for (const SortDownloads::Download& d : state_->downloads)
        if (state_->picked.contains(d.path)) out.push_back(d);
    return out;
}

void SortSession::copy(bool skipClashes) {
    if (model_.asleep() || progress_ || preparing_) return;
    const std::optional<SortRoute> route = sortRoute(*this, model_);
    if (!route) return;
    const std::optional<SortTarget> to = route->target;
    const std::optional<QString> from = route->from;
    QStringList files;
    int64_t bytes = 0;
    for (const SortDownloads::Download& d : pickedDownloads()) {
        files << d.path;
        bytes += d.size;
    }
    if (files.isEmpty()) return;
    editState([](SortState& s) { s.problem.reset(); });
    // A drive being ejected is no drive to write to (not even its Assets
    // folder): the copy waits for the eject to be over, and is planned then
    // if the drive stayed, or told as not made if it went. Meanwhile it shows
    // as a copy whose first file has not started, and a stop withdraws it.
    if (const Tasks::Task letGo = model_.letGoOver(to->drive.uuid); !letGo.isFinished()) {
        const int64_t wait = ++waitIds_;
        waiting_ = wait;
        preparing_ = true;
        progress_ = VerifiedCopy::Progress{0, static_cast<int>(files.size()), {}, 0, bytes};
        model_.sortChanged(SortHost::SortPart::progress);
        Tasks::afterDone(this, letGo, [this, skipClashes, drive = to->drive, wait] {
            if (waiting_ != wait) return;
            endTheWait();
            if (model_.mountOf(drive.uuid)) return copy(skipClashes);
            editState([&](SortState& s) {
                s.problem = VerifiedCopy::workingDriveNotPluggedIn(DriveList::shownName(drive));
            });
        });
        return;
    }

    const DriveScope scope = model_.scope();
    const std::optional<QString> testHome = model_.sortSettings().home();
    Catalog* catalog = &model_.catalog();
    const QString working = to->drive.uuid;
    const QString workingMount = route->mount;
    const QString shoot = to->shoot.path;
    const Date now = model_.now();
    const SortDownloads::Source source = route->source;
    // While its Assets folder is made and its files looked at (slow on a drive
    // spinning up) the copy shows as one whose first file has not started: the
    // picks can't change under it, and a stop withdraws it.
    preparing_ = true;
    progress_ = VerifiedCopy::Progress{0, static_cast<int>(files.size()), {}, 0, bytes};
    model_.sortChanged(SortHost::SortPart::progress);
    const auto dropped = planDropped_ = std::make_shared<std::atomic<bool>>(false);
    copying_ = BackgroundJob::start<Prepared>(
        this, model_.checkPool(), QStringLiteral("planning the sort copy"),
        [=](const std::function<bool()>&) {
            Prepared out;
            if (*dropped) return out;
            // Files are copied only from the folders a sort lists.
            QStringList allowed;
            for (const SortDownloads::Source s : SortDownloads::allSources)
                if (const auto f = folderIn(s, scope, testHome)) allowed << *f;
            QString assets;
            try {
                assets = AssetsFolder::make(shoot, workingMount, working, *catalog, true);
            } catch (const std::exception&) {
                out.problem = ModelFailure::toldNotMade(QStringLiteral("making the Assets folder of ") + shoot);
                return out;
            }
            const QString relative = shoot + u'/' + assets.section(u'/', -1);
            out.plan = VerifiedCopy::planFromComputer(files, *from, allowed, relative, working, workingMount, *catalog, now);
            // Read from the desktop's settings here, not where the result is drawn.
            out.binEmptiesAfter = Tidy::binEmptiesAfter();
            return out;
        },
        [this, skipClashes, to = *to, source, dropped](Prepared prepared) {
            if (*dropped) return;
            preparing_ = false;
            // The copy's own progress follows, or none when it doesn't run.
            progress_.reset();
            landPlan(skipClashes, to, source, prepared);
            if (!progress_) model_.sortChanged(SortHost::SortPart::progress);
        });
}

void SortSession::dropPlanning() {
    if (!preparing_) return;
    stopCopy();
    model_.setMessage(
        ModelMessage::notice(QStringLiteral("Nothing was copied: the sort window closed before the copy began.")));
}

void SortSession::landPlan(bool skipClashes, const SortTarget& target, SortDownloads::Source source,
                           const Prepared& prepared) {
    // Checks went off while the copy was being planned: nothing is copied.
    if (model_.asleep()) return;
    // Another destination was chosen meanwhile: the copy goes there, asked again.
    if (!state_ || state_->drive != target.drive.uuid || state_->shoot != target.shoot.path) return copy(false);
    if (!prepared.plan) {
        editState([&](SortState& s) { s.problem = prepared.problem.value_or(QStringLiteral("The copy couldn't be planned.")); });
        return;
    }
    const VerifiedCopy::Plan& plan = *prepared.plan;
    if (!plan.clashes.empty() && !skipClashes) {
        QStringList names;
        for (const VerifiedCopy::Item& i : plan.clashes) names << i.name;
        editState([&](SortState& s) { s.clashes = names; });
        return;
    }
    editState([](SortState& s) { s.clashes.reset(); });
    if (!plan.problems.empty()) {
        editState([&](SortState& s) { s.problem = plan.problemTexts().join(u' '); });
        return;
    }
    runCopy(plan, skipClashes, target, source, prepared.binEmptiesAfter);
}

void SortSession::runCopy(const VerifiedCopy::Plan& plan, bool skipClashes, const SortTarget& target,
                          SortDownloads::Source source, std::optional<int> binEmptiesAfter) {
    // A fresh context: a stop asked before this copy was accepted is not for it.
    copyWork_ = WorkContext();
    progress_ = VerifiedCopy::Progress{0, static_cast<int>(plan.items.size()), {}, 0, plan.bytes};
    model_.sortChanged(SortHost::SortPart::progress);
    model_.copyTurns().started(plan.target.uuid);

    QPointer<SortSession> self(this);
    const WorkContext work = copyWork_;
    // It stops too once another volume carries its drive's id, or did since it began.
    auto twins = std::make_shared<const TwinWatch>(model_.stopFlags(), QStringList{plan.target.uuid});
    CopyWork::stopAtTwin(work, twins);
    CopyWork::attach(work, model_.copyPace(), [self](const VerifiedCopy::Progress& p) {
        BackgroundJob::post<SortSession>(self, [p](SortSession& session) {
            // A report after the copy ended brings nothing back.
            if (!session.progress_) return;
            session.progress_ = p;
            session.model_.sortChanged(SortHost::SortPart::progress);
        });
    });
    Catalog* catalog = &model_.catalog();
    const QFuture<VerifiedCopy::Report> ran = QtConcurrent::run(
        &model_.copyPool(), [plan, skipClashes, catalog, work, shoot = target.shoot.path, now = model_.now()] {
            // The project counts as worked on from the moment a copy into it starts.
            try {
                ShootHistory::touch(shoot, *catalog, plan.target.uuid, now);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("noting when ") + shoot + QStringLiteral(" was worked on"));
            }
            return VerifiedCopy::run(plan, true, skipClashes, *catalog, work);
        });
    const Tasks::Promise finished = Tasks::startedPromise();
    copying_ = finished->future();
    Tasks::whenFinished<VerifiedCopy::Report>(this, ran, [this, plan, target, source, finished, twins,
                                                          binEmptiesAfter](const QFuture<VerifiedCopy::Report>& f) {
        VerifiedCopy::Report report = runReport(f, QStringLiteral("copying downloads into ") + target.shoot.path);
        // None of it counts, nor is catalogued, once the drive's id was another volume's too.
        if (twins->met())
            CopyWork::countNoneForTwin(report, plan.target);
        progress_.reset();
        model_.sortChanged(SortHost::SortPart::progress);
        publishDone(SortDone{++doneIds_, plan, report, target.shoot, DriveList::shownName(target.drive), source,
                             false, std::nullopt, false, binEmptiesAfter});
        Tasks::afterDone(this, finishCopy(plan, report), [finished] { finished->finish(); });
    });
}

// The follow-up of a sort copy, a job of the model's chain: the copies go into
// the catalog (off the model's thread), the drive's copy count goes down, the
// drives are refreshed and the drive is read again once nothing else writes to it.
Tasks::Task SortSession::finishCopy(const VerifiedCopy::Plan& plan, const VerifiedCopy::Report& report) {
    QPointer<SortSession> self(this);
    return model_.addToChain([self, plan, report]() -> Tasks::Task {
        if (!self) return Tasks::done();
        SortHost& m = self->model_;
        const QString working = plan.target.uuid;
        const Tasks::Promise done = Tasks::startedPromise();
        // The drives are read again off the model's thread; the drive is read
        // again once they have landed.
        auto rest = [self, working, done] {
            if (!self) return done->finish();
            SortHost& model = self->model_;
            model.copyTurns().ended(working);
            Tasks::afterDone(self, model.refreshOffThread(), [self, working, done] {
                if (self) self->model_.rescanAfterCopies(working);
                done->finish();
            });
        };
        const std::optional<QString> mount = m.mountOf(working);
        if (!mount) {
            rest();
            return done->future();
        }
        m.setBusy(working, QStringLiteral("Adding the files just copied from ") + plan.sourceName() + u'\u2026');
        Catalog* catalog = &m.catalog();
        const QFuture<void> written =
            QtConcurrent::run(&m.checkPool(), [report, working, path = *mount, catalog] {
                VerifiedCopy::catalogueCopies(report, working, path, *catalog, std::nullopt);
            });
        Tasks::afterDone(self, written, [self, working, rest] {
            if (self) self->model_.setBusy(working, std::nullopt);
            rest();
        });
        return done->future();
    });
}

void SortSession::endTheWait() {
    waiting_ = 0;
    preparing_ = false;
    progress_.reset();
    model_.sortChanged(SortHost::SortPart::progress);
}

void SortSession::stopCopy() {
    // A copy still waiting for its drive's eject to be over, or still being
    // planned, has made nothing yet: it is withdrawn.
    if (waiting_ != 0) return endTheWait();
    if (preparing_) {
        if (planDropped_) *planDropped_ = true;
        preparing_ = false;
        progress_.reset();
        return model_.sortChanged(SortHost::SortPart::progress);
    }
    copyWork_.requestStop();
}

void SortSession::cancelClashes() {
    editState([](SortState& s) { s.clashes.reset(); });
}

void SortSession::showAssets() {
    if (!done_) return;
    const VerifiedCopy::Plan& plan = done_->plan;
    const std::optional<QString> mount = model_.mountOf(plan.target.uuid);
    if (!mount) return;
    const QString relative = plan.items.empty()
                                 ? done_->shoot.path + u'/' + assetsName(plan.target.uuid)
                                 : plan.items.front().folder;
    model_.hooks().desktop.openInFileManager(QUrl::fromLocalFile(*mount + u'/' + relative));
}

void SortSession::again() {
    publishDone(std::nullopt);
    reload(false);
}
