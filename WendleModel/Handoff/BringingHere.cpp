#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleModel/Handoff/HandoffReceiving.h"
#include "WendleModel/Handoff/HandoffFailure.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Bringing a project here from the other computer: the package and every
// file it lacks here are fetched and written on a worker, and only once all
// of them are in the store do its boards join the model. The project's
// progress entry marks it busy from the first step to the last.
namespace wendle {

struct BoardHandoff::Bringing {
    QUuid project;
    Tasks::Promise promise = Tasks::startedPromise();
    HandoffPackage package;
    std::map<QString, QString> videoCopies;
};

namespace {

QString bringingStep() { return QStringLiteral("Bringing it here"); }

}  // namespace

void BoardHandoff::addBroughtBytes(const QUuid& project, qint64 bytes) {
    const auto found = handoffProgress_.find(project);
    if (found == handoffProgress_.end()) return;
    SendProgress progress = found->second;
    progress.done += bytes;
    setHandoffProgress(project, progress);
}

void BoardHandoff::withoutWaiting(const QUuid& project) {
    if (checkingOtherMac_) leftWhileChecking_.insert(project);
    std::vector<WaitingBoard> kept;
    for (const WaitingBoard& w : waitingBoards_)
        if (w.id != project) kept.push_back(w);
    if (kept.size() != waitingBoards_.size()) setWaitingBoards(std::move(kept));
}

Tasks::Task BoardHandoff::bringHere(const QUuid& project) {
    if (handoffProgress_.count(project)) return Tasks::done();
    auto run = std::make_shared<Bringing>();
    run->project = project;
    setHandoffProgress(project, SendProgress{bringingStep(), 0, 0});

    // Progress lands on this thread, on an entry that is still there.
    QPointer<BoardHandoff> self(this);
    const auto post = [self](std::function<void(BoardHandoff&)> change) {
        QMetaObject::invokeMethod(
            self.data(), [self, change = std::move(change)] { if (self) change(*self); }, Qt::QueuedConnection);
    };
    const auto worked = QtConcurrent::run(
        &workPool(),
        [lockSource = lock_, server = reach_.shareServer(), store = host_.storage(), stop = stop_, project, post, run] {
            const std::optional<HandoffLock> lock = lockSource();
            if (!lock) throw HandoffProblem(HandoffProblem::Kind::noKey);
            if (!server.online()) throw ShareServer::Problem(ShareServer::Problem::Kind::switchedOff);
            // The piece fetcher waits between tries on a stop of its own, ended
            // with it and with this one. The package's own call ends with the
            // fetches once the feature goes.
            const ShareServer::StopBit asked = std::make_shared<std::atomic<bool>>(false);
            stop->alsoSets(asked);
            run->package = HandoffReceiving::openPackage(server.handoffBox(project, asked), *lock, project);
            // A package is opened only with a size (HandoffPackage::decode).
            post([project, total = run->package.bytes().value_or(0)](BoardHandoff& h) {
                if (const auto found = h.handoffProgress_.find(project); found != h.handoffProgress_.end())
                    h.setHandoffProgress(project, SendProgress{found->second.step, found->second.done, total});
            });
            run->videoCopies = HandoffReceiving::receiveFiles(
                run->package, *store, server, *lock, ShareWork::servicePool(), *stop,
                [post, project](qint64 bytes) { post([project, bytes](BoardHandoff& h) { h.addBroughtBytes(project, bytes); }); });
        });
    Tasks::whenFinished<void>(this, worked, [this, run](const QFuture<void>& f) {
        try {
            QFuture<void>(f).waitForFinished();
        } catch (...) {
            endBringing(run, ShareWork::caught());
            return;
        }
        landBrought(run);
    });
    return run->promise->future();
}

void BoardHandoff::landBrought(const std::shared_ptr<Bringing>& run) {
    takeIn(std::move(run->package), run->videoCopies);
    // The service forgets the move only once the file here holds the boards:
    // a crash before leaves it listed, to be brought here again.
    reach_.written([this, run](std::optional<QString> failure) {
        if (!failure) return forgetBrought(run);
        qCWarning(lcModel).noquote() << "Brought a board here; the service keeps listing it, as the boards file "
                                        "could not be written -"
                                     << *failure;
        endBringing(run, nullptr);
    });
}

void BoardHandoff::forgetBrought(const std::shared_ptr<Bringing>& run) {
    // The boards are here now: whether the service forgets the move or not,
    // the bringing is over.
    const Tasks::Task forgotten = QtConcurrent::run(&ShareWork::servicePool(), [server = reach_.shareServer(), project = run->project] {
        try {
            server.deleteHandoff(project);
        } catch (...) {
            qCInfo(lcModel).noquote() << "Brought a board here; the service still lists it -"
                                      << HandoffFailure::logged(std::current_exception());
        }
    });
    Tasks::afterDone(this, forgotten, [this, run] { endBringing(run, nullptr); });
}

void BoardHandoff::endBringing(const std::shared_ptr<Bringing>& run, std::exception_ptr failure) {
    if (failure) {
        qCWarning(lcModel).noquote() << "Bringing a board here failed -" << HandoffFailure::logged(failure);
        host_.setProblem(HandoffWords::message(failure));
    } else {
        withoutWaiting(run->project);
    }
    setHandoffProgress(run->project, std::nullopt);
    run->promise->finish();
}

}  // namespace wendle
