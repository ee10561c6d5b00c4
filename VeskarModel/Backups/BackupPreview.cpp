#include "VeskarModel/Backups/BackupPreview.h"

#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/ModelFailure.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent>
#include <QCoreApplication>
#include <memory>

namespace {

QString placeText(const BackupTo::Place& place) {
    return place.kind == BackupTo::Place::Case::inside ? QStringLiteral("inside:") + place.folder
                                                       : QStringLiteral("sameFolders");
}

QString sortedLines(QStringList list) {
    list.sort();
    return list.join(u'\n');
}

BackupTo::Plan workedOut(const BackupPreview::Ask& ask, Catalog& catalog, Date now,
                         const std::function<void(const BackupTo::Progress&)>& report, const WorkContext& work) {
    QStringList paths;
    for (const QString& folder : ask.folders) paths += BackupTo::files(folder, ask.working, catalog);
    return BackupTo::plan(ask.working, ask.backup, paths, catalog, ask.keepBoth, ask.place, nullptr, now, ask.projects,
                          report, work);
}

}  // namespace

BackupPreview::BackupPreview(AppModel& model, QObject* parent) : QObject(parent), model_(model), planner_(workedOut) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [work = work_] { work.requestStop(); });
    }
}

BackupPreview::~BackupPreview() { work_.requestStop(); }

QString BackupPreview::keyFor(const Ask& ask) const {
    Catalog& catalog = model_.catalog();
    const auto at = [this](const QString& drive) {
        const QString* mount = pluggedValue(model_.plugged(drive), &DriveSession::mount);
        return mount ? *mount : QString();
    };
    return QStringList{ask.working,
                       ask.backup,
                       placeText(ask.place),
                       ask.keepBoth ? QStringLiteral("true") : QStringLiteral("false"),
                       sortedLines(ask.folders),
                       sortedLines(ask.projects),
                       QString::number(catalog.changes(ask.working)),
                       QString::number(catalog.changes(ask.backup)),
                       at(ask.working),
                       at(ask.backup)}
        .join(u'|');
}

std::optional<BackupTo::Plan> BackupPreview::ready(const QString& key) const {
    if (!done_ || done_->key != key) return std::nullopt;
    // One made later than now (the clock was set back) is as old as can be.
    const double age = model_.now().secondsSince(done_->at);
    if (age >= keepSeconds || age < 0) return std::nullopt;
    return done_->plan;
}

QFuture<BackupTo::Plan> BackupPreview::plan(const Ask& ask) {
    Catalog* catalog = &model_.catalog();
    const QString k = keyFor(ask);
    if (const std::optional<BackupTo::Plan> kept = ready(k)) return QtFuture::makeReadyFuture(*kept);
    if (const auto running = working_.find(k); running != working_.end()) return running->second;

    const Date now = model_.now();
    const WorkContext work = work_;
    QPointer<BackupPreview> self(this);
    auto report = [self, k](const BackupTo::Progress& p) {
        // Lands on the application's thread, where the pointer is read: a
        // report after the preview went is dropped there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, k, p] {
            if (self) self->reported(k, p);
        }, Qt::QueuedConnection);
    };
    QFuture<BackupTo::Plan> future =
        QtConcurrent::run(&model_.pool(AppModel::Pool::userInitiated), [planner = planner_, ask, catalog, now, work, report] {
            try {
                return planner(ask, *catalog, now, report, work);
            } catch (const WorkContext::Stopped&) {
                // Only the model's going stops a preview; nobody is left to show it to.
                return BackupTo::Plan{};
            }
        });
    // Askers get the plan only once it is stored here: by then the key has
    // left `working` and `progress`, and `ready` hands the plan out. Should the
    // preview go first, the promise goes with it and askers see a cancelled future.
    auto handed = std::make_shared<QPromise<BackupTo::Plan>>();
    handed->start();
    const QFuture<BackupTo::Plan> out = handed->future();
    working_[k] = out;
    ++computations_;
    Tasks::whenFinished<BackupTo::Plan>(this, future, [this, k, handed](const QFuture<BackupTo::Plan>& f) {
        if (f.resultCount() > 0) {
            finished(k, f.result());
            handed->addResult(f.result());
        } else {
            // The plan's error, with its kind: this runs outside any catch
            // block. Every asker gets it, to show the failure in place of the plan.
            const std::exception_ptr error = ModelFailure::carried(QFuture<void>(f));
            ModelFailure::passedOver(error, QStringLiteral("working out a backup preview"));
            working_.erase(k);
            progress_.erase(k);
            if (error) handed->setException(error);
            emit changed();
        }
        handed->finish();
    });
    return out;
}

void BackupPreview::reported(const QString& key, const BackupTo::Progress& progress) {
    if (!working_.contains(key)) return;
    progress_[key] = progress;
    emit changed();
}

void BackupPreview::finished(const QString& key, const BackupTo::Plan& plan) {
    working_.erase(key);
    progress_.erase(key);
    done_ = Done{key, plan, model_.now()};
    emit changed();
}
