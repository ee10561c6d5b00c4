#pragma once
#include "Common/Date.h"
#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

class AppModel;
class Catalog;

// Works out backup plans for showing before a backup is queued, one model's
// worth: the back-up sheet and the button that prepares it ask here. A plan is
// worked out once per key on the model's user-initiated pool, every asker of
// that key joins the same computation, and the last finished plan is handed
// out again for two minutes. The key holds both drives' catalogue counters and
// where each is plugged in, so a plan is never handed out for a drive state
// that has changed since.
//
// Lives on the model's thread (BackupAsks::of(model).preview()). Askers wait on
// the future (Tasks::whenFinished) and never cancel it: the computation belongs
// to every asker of its key. The future finishes only once the plan is kept,
// or with the computation's error when it could not be worked out (the
// catalogue could not be read): nothing is kept then, and the next ask
// works it out again.
class BackupPreview final : public QObject {
    Q_OBJECT
public:
    struct Ask {
        QString working;
        QString backup;
        BackupTo::Place place;
        QStringList folders;   // project folders of the working drive to back up
        bool keepBoth = true;  // files changed since the last backup go beside the old copy
        QStringList projects;  // every project of the working drive, as its backup check lists them
        bool operator==(const Ask&) const = default;
    };

    // Seconds a finished plan is handed out again.
    static constexpr double keepSeconds = 120;

    // What works a plan out, off the model's thread: the request, the catalog,
    // the moment, the progress reports and the stop. The tests' seam on the
    // computation; the default reads the catalogue through BackupTo.
    using Planner = std::function<BackupTo::Plan(const Ask&, Catalog&, Date,
                                                 const std::function<void(const BackupTo::Progress&)>&, const WorkContext&)>;

    BackupPreview(AppModel& model, QObject* parent);
    ~BackupPreview() override;

    // The preview key: the request, both drives' catalogue counters and where
    // the model has each drive plugged in now (a plan says what it found of
    // the drives: one unplugged, or plugged in again, needs a new plan); the
    // order of folders and projects does not count. Reads only the catalog's
    // counters, never the database.
    QString keyFor(const Ask& ask) const;
    // The finished plan under that key, while it is younger than keepSeconds.
    std::optional<BackupTo::Plan> ready(const QString& key) const;
    // The plan for the request: kept, under way, or started now; fails only
    // with the error its computation threw.
    QFuture<BackupTo::Plan> plan(const Ask& ask);
    // The computations started from now on run through `planner`.
    void setPlanner(Planner planner) { planner_ = std::move(planner); }
    // The latest progress of each computation under way, by key.
    const std::map<QString, BackupTo::Progress>& progress() const { return progress_; }
    bool isWorking(const QString& key) const { return working_.contains(key); }
    // How many computations were started.
    int computations() const { return computations_; }
    // A computation's progress report, landed on the model's thread: kept only
    // while that key is still being worked out.
    void reported(const QString& key, const BackupTo::Progress& progress);

signals:
    // A computation reported progress or finished.
    void changed();

private:
    struct Done {
        QString key;
        BackupTo::Plan plan;
        Date at;
    };
    void finished(const QString& key, const BackupTo::Plan& plan);

    AppModel& model_;
    std::optional<Done> done_;
    std::map<QString, QFuture<BackupTo::Plan>> working_;
    std::map<QString, BackupTo::Progress> progress_;
    int computations_ = 0;
    Planner planner_;
    // Stopped when the application is about to quit or the preview goes, so a
    // plan under way ends at its next file.
    WorkContext work_;
};
