#include "VeskarModel/Drives/BackupCheck.h"

#include "Common/JsonKit.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarModel/Drives/BackupCheckHost.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QSet>
#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct BackupCheckOutput {
    QString id;
    Check2Result result;
    std::optional<BackupMarks> marks;  // none: the kept result stands
};

// Whether two results differ only in when they were made, judged by their JSON
// with every key sorted. A result that cannot be encoded counts as changed.
bool sameApartFromTime(const Check2Result& before, const Check2Result& now) {
    try {
        Check2Result copy = before;
        copy.checkedAt = now.checkedAt;
        const JsonKit::Result<std::string> a = JsonKit::dump(Json(copy));
        const JsonKit::Result<std::string> b = JsonKit::dump(Json(now));
        return a && b && *a == *b;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("comparing two backup check results"));
        return false;
    }
}

std::vector<BackupCheckOutput> checkEveryWorkingDrive(Catalog& catalog, const QStringList& working,
                                                      const std::map<QString, Check2Result>& previous) {
    std::vector<BackupCheckOutput> out;
    for (const QString& id : working) {
        Check2Result result;
        try {
            result = Check2::run(catalog, id);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("checking the backups of the working drive ") + id);
            continue;  // the drive drops out of the results
        }
        const auto before = previous.find(id);
        if (before != previous.end() && sameApartFromTime(before->second, result)) {
            out.push_back({id, std::move(result), std::nullopt});
        } else {
            BackupMarks marks(result);
            out.push_back({id, std::move(result), std::move(marks)});
        }
    }
    return out;
}

}  // namespace

BackupCheck::BackupCheck(BackupCheckHost& host, KnownDrives& known, const DriveList& drives, QObject* parent)
    : QObject(parent), host_(host), known_(known), drives_(drives) {}

void BackupCheck::request() {
    if (!drives_.hasBackupDrives()) {
        // A check running now compares with backup drives of before: its results never land.
        ++cleared_;
        known_.dropAll(&KnownDrive::check2);
        known_.dropAll(&KnownDrive::backupMarks);
        host_.backupResultsChanged();
        host_.refreshOnlyOnComputer();
        return;
    }
    if (running_) {
        again_ = true;
        return;
    }
    QStringList working;
    for (const DriveRecord& d : drives_.all()) {
        if (d.role == DriveRole::working) working << d.uuid;
    }
    start(working);
}

void BackupCheck::requestAfterRefresh() {
    // The check running reads the drives of before: one more after it, once
    // the drives have been read again. With none running, the wait for them
    // is held as the running check; asks meanwhile are answered by the check
    // it starts then.
    ++refreshesAwaited_;
    again_ = true;
    if (!running_) holdForRefresh();
    host_.refreshThen([this] { refreshLanded(); });
}

void BackupCheck::holdForRefresh() {
    refreshHold_ = Tasks::startedPromise();
    running_ = refreshHold_->future();
}

void BackupCheck::refreshLanded() {
    // A later refresh, or the check running when it lands, starts the next one.
    if (--refreshesAwaited_ > 0 || !refreshHold_) return;
    const Tasks::Promise held = std::exchange(refreshHold_, nullptr);
    running_.reset();
    again_ = false;
    request();
    held->finish();
}

void BackupCheck::requestIfDue() {
    if (running_) return;
    // A last check later than now (the clock was set back) is as old as can be.
    const double since = host_.now().secondsSince(lastAt_);
    if (since > std::max(30.0, 10 * took_) || since < 0) request();
}

void BackupCheck::start(const QStringList& working) {
    // One flow: the check off the GUI thread, then its results kept with each
    // working drive here. A check that fails as a whole is logged once with
    // its kind (by the flow) and lands as one that checked no drive.
    struct Run {
        QStringList working;
        std::map<QString, Check2Result> previous;
        // How long a check took is measured on a steady clock: one set
        // forward during it would make it seem to take hours, and the checks
        // that progress asks for would wait ten times as long.
        std::chrono::steady_clock::time_point requested;
        bool landed = false;
    };
    const auto land = [this, clearedAt = cleared_](const std::vector<BackupCheckOutput>& out,
                                              std::chrono::steady_clock::time_point asked) {
        bool changedAny = false;
        QSet<QString> checked;
        // Results cleared since it started stay cleared.
        const std::vector<BackupCheckOutput> none;
        for (const BackupCheckOutput& o : clearedAt == cleared_ ? out : none) {
            checked.insert(o.id);
            if (!o.marks) continue;
            KnownDrive& known = known_.open(o.id);
            known.backupMarks = *o.marks;
            known.check2 = o.result;
            changedAny = true;
        }
        // No longer a working drive, or its check failed (none is kept once cleared).
        changedAny |= known_.dropAll(&KnownDrive::check2, checked);
        changedAny |= known_.dropAll(&KnownDrive::backupMarks, checked);
        if (changedAny) host_.backupResultsChanged();
        lastAt_ = host_.now();
        took_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        running_.reset();
        host_.refreshOnlyOnComputer();
        if (again_ && refreshesAwaited_ > 0) {
            // The next check waits for the drives of now.
            holdForRefresh();
        } else if (again_) {
            again_ = false;
            request();
        }
        host_.settleBackups();
    };
    Catalog* catalog = &host_.catalog();
    running_ = Flow<Run>(this, host_.readPool(), QStringLiteral("checking the backups"),
                         Run{working, known_.values(&KnownDrive::check2).snapshot(), std::chrono::steady_clock::now()})
                   .step([catalog](Run& run, const WorkContext&) {
                             return checkEveryWorkingDrive(*catalog, run.working, run.previous);
                         },
                         [land](Run& run, const std::vector<BackupCheckOutput>& out) {
                             run.landed = true;
                             land(out, run.requested);
                         })
                   .start([land](Run& run, const FlowResult&) {
                       if (!run.landed) land({}, run.requested);
                   });
}

QStringList BackupCheck::checked() const {
    QStringList ids;
    for (const auto& [id, known] : known_)
        if (known->check2) ids << id;
    return ids;
}

QStringList BackupCheck::marked() const {
    QStringList ids;
    for (const auto& [id, known] : known_)
        if (known->backupMarks) ids << id;
    return ids;
}

void BackupCheck::standInResult(const QString& drive, std::optional<Check2Result> result) {
    if (result)
        known_.open(drive).check2 = std::move(result);
    else
        known_.drop(drive, &KnownDrive::check2);
}

void BackupCheck::standInMarks(const QString& drive, std::optional<BackupMarks> marks) {
    if (marks)
        known_.open(drive).backupMarks = std::move(marks);
    else
        known_.drop(drive, &KnownDrive::backupMarks);
}
