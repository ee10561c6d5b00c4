#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/JsonKit.h"
#include "VeskarCore/Checks/Check2.h"

#include <algorithm>
#include <exception>
#include <memory>

// The backup check: one at a time, off the GUI thread at utility priority,
// requests during a check collapsing into one more, results published only
// when they changed.

namespace {

struct Output {
    QString id;
    Check2Result result;
    std::optional<BackupMarks> marks;  // none: the published result stands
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

std::vector<Output> checkAll(Catalog& catalog, const QStringList& working,
                             const std::map<QString, Check2Result>& previous) {
    std::vector<Output> out;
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

void AppModel::requestCheck2() {
    onModelThread();
    if (!driveList_.hasBackupDrives()) {
        knownDrives_.dropAll(&KnownDrive::check2);
        announce(Field::check2);
        knownDrives_.dropAll(&KnownDrive::backupMarks);
        announce(Field::backupMarks);
        refreshOnlyOnComputer();
        return;
    }
    if (check2Job_) {
        check2Again_ = true;
        return;
    }
    QStringList working;
    for (const DriveRecord& d : driveList_.all()) {
        if (d.role == DriveRole::working) working << d.uuid;
    }
    startCheck2(working, now());
}

void AppModel::requestCheck2AfterRefresh() {
    onModelThread();
    if (check2Job_) {
        // The check running reads the drives of before: one more after it.
        check2Again_ = true;
        refreshSoon();
        return;
    }
    // Held as the running check until the drives have landed; asks meanwhile
    // are answered by the check it starts then.
    const Tasks::Promise held = Tasks::startedPromise();
    check2Job_ = held->future();
    refreshThen([this, held] {
        check2Job_.reset();
        check2Again_ = false;
        requestCheck2();
        held->finish();
    });
}

void AppModel::requestCheck2IfDue() {
    onModelThread();
    if (check2Job_) return;
    if (now().secondsSince(check2At_) > std::max(30.0, 10 * check2Took_)) requestCheck2();
}

void AppModel::startCheck2(const QStringList& working, Date requested) {
    // One flow: the check off this thread, then its results kept with each
    // working drive here. A check that fails as a whole is logged once with
    // its kind (by the flow) and lands as one that checked no drive.
    struct Run {
        QStringList working;
        ByDrive<Check2Result> previous;
        Date requested;
        bool landed = false;
    };
    const auto land = [this](const std::vector<Output>& out, Date asked) {
        bool changedAny = false;
        QSet<QString> checked;
        for (const Output& o : out) {
            checked.insert(o.id);
            if (!o.marks) continue;
            KnownDrive& known = knownDrives_.open(o.id);
            known.backupMarks = *o.marks;
            known.check2 = o.result;
            changedAny = true;
        }
        // No longer a working drive, or its check failed.
        changedAny |= knownDrives_.dropAll(&KnownDrive::check2, checked);
        changedAny |= knownDrives_.dropAll(&KnownDrive::backupMarks, checked);
        if (changedAny) {
            announce(Field::backupMarks);
            announce(Field::check2);
        }
        check2At_ = now();
        check2Took_ = check2At_.secondsSince(asked);
        check2Job_.reset();
        refreshOnlyOnComputer();
        if (check2Again_) {
            check2Again_ = false;
            requestCheck2();
        }
        settleBackups();
    };
    Catalog* catalog = catalog_.get();
    check2Job_ =
        Flow<Run>(this, utility_, QStringLiteral("checking the backups"),
                  Run{working, knownDrives_.values(&KnownDrive::check2).snapshot(), requested})
            .step([catalog](Run& run, const WorkContext&) { return checkAll(*catalog, run.working, run.previous); },
                  [land](Run& run, const std::vector<Output>& out) {
                      run.landed = true;
                      land(out, run.requested);
                  })
            .start([land](Run& run, const FlowResult&) {
                if (!run.landed) land({}, run.requested);
            });
}
