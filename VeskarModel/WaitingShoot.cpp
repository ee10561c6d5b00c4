#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraNames.h"

#include <QFileInfo>
#include <exception>

// A new shoot the user asked for while no working drive was plugged in: after
// each check of the card it is made once the card's working drive is there,
// dropped when the card's files of that day already have a place, or its form
// opens again with what stands in the way. The card's files, the catalog and
// the drive are read off the GUI thread, one step after the other.

namespace {


struct PlannedShoot {
    NewShoot::Request request;
    NewShoot::Plan plan;
};

// The shoot as the user asked for it, planned on the drive mounted there. Runs
// off the GUI thread.
PlannedShoot planWaitingShoot(Catalog& catalog, const CardMedia& media, const ModelRecords::WaitingShoot& w,
                              const QString& drive, const QString& mount) {
    NewShoot::DateStyle style = NewShoot::DateStyle::ddmmyy;
    QHash<QString, QString> names;
    try {
        style = NewShoot::dateStyle(catalog);
        names = CameraNames::overrides(catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the date style and camera names"));
        // The first style and no names of the user's own.
    }
    NewShoot::Request request = NewShoot::Request::forCard(media, w.client, w.shootName, w.date, style, names);
    // The names the user typed win while they still fit the card's cameras.
    if (request.video && !w.cameraFolders.isEmpty() && size_t(w.cameraFolders.size()) == media.cameras.size())
        request.cameraFolders = w.cameraFolders;
    request.multiDay = w.multiDay;
    NewShoot::Plan plan = NewShoot::plan(mount, request, FolderTemplate::forDrive(drive, catalog));
    return PlannedShoot{std::move(request), std::move(plan)};
}

}  // namespace

// What resuming a waiting shoot carries: the day it was asked for, the card's
// media of that day, the shoot as asked, the drive it is made on, its plan.
struct AppModel::ResumedShoot {
    QString day;
    std::optional<CardMedia> media;
    WaitingShoot waiting;
    QString drive;
    QString mount;
    std::optional<NewShoot::Request> request;
    std::optional<NewShoot::Plan> plan;
};

AppModel::Task AppModel::resumeWaitingShoot(const QString& card) {
    onModelThread();
    if (!cards_.has(card, &CardSession::waitingShoot) || cards_.has(card, &CardSession::waitingInFlight)) return Tasks::done();
    const std::optional<DriveRecord> target = this->target(card);
    if (!target || !mounts().contains(target->uuid)) return Tasks::done();  // it keeps waiting
    // Taken before the media read: a second check meanwhile leaves it alone.
    cards_.open(card).setWaitingInFlight(true);
    ResumedShoot run;
    run.day = cards_.value(card, &CardSession::waitingShoot)->day;
    return Flow<ResumedShoot>(this, userInitiated_, QStringLiteral("making the waiting project of the card ") + card,
                              std::move(run))
        .await([this, card](ResumedShoot& run) { return cardMedia(card, run.day); },
               [this, card](ResumedShoot& run, const QFuture<std::optional<CardMedia>>& f) {
                   return waitingMediaRead(card, run, f) ? FlowNext::go : FlowNext::end;
               })
        .step([catalog = catalog_.get(), card](ResumedShoot& run, const WorkContext&) -> std::optional<PlannedShoot> {
                  try {
                      return planWaitingShoot(*catalog, *run.media, run.waiting, run.drive, run.mount);
                  } catch (...) {
                      // The shoot keeps waiting; the next check of the card tries again.
                      ModelFailure::passedOver(QStringLiteral("planning the waiting project of the card ") + card);
                      return std::nullopt;
                  }
              },
              [this, card](ResumedShoot& run, std::optional<PlannedShoot> planned) {
                  cards_.drop(card, &CardSession::dropWaitingInFlight);
                  if (!planned) return FlowNext::end;
                  run.request = std::move(planned->request);
                  run.plan = std::move(planned->plan);
                  return FlowNext::go;
              })
        .await([this, card](ResumedShoot& run) {
            return makeWaitingShoot(card, run.media, *run.request, *run.plan);
        })
        .start([this, card](ResumedShoot& run, const FlowResult& result) {
            // However it ended, a second run may take the shoot up again.
            if (!result.done() || !run.plan) cards_.drop(card, &CardSession::dropWaitingInFlight);
        });
}

bool AppModel::waitingMediaRead(const QString& card, ResumedShoot& run, const QFuture<std::optional<CardMedia>>& f) {
    std::exception_ptr failure;
    try {
        if (f.resultCount() > 0) run.media = f.result();
    } catch (...) {
        // A card that could not be read is said so (below), never taken
        // for one with nothing left to place.
        failure = std::current_exception();
    }
    const auto found = cards_.value(card, &CardSession::waitingShoot);
    if (!found) {  // cancelled meanwhile
        if (failure) ModelFailure::passedOver(failure, QStringLiteral("reading the files of the card ") + card);
        return false;
    }
    run.waiting = *found;
    const std::optional<DriveRecord> target = this->target(card);
    if (!run.media) {
        cards_.drop(card, &CardSession::dropWaitingShoot);
        announce(Field::waitingShoots);
        const std::optional<DriveRecord> cardDrive = drive(card);
        if (failure) {
            tellFailure(failure, QStringLiteral("reading the files of the card ") + card,
                        ModelMessage::failed(failure, nameForMessages(card)));
            return false;
        }
        const QString cardName = cardDrive ? cardDrive->name : QStringLiteral("the card");
        setMessage(ModelMessage::notice(QStringLiteral("Everything from ") + Summary::dayText(run.waiting.day) +
                                            QStringLiteral(" on ") + cardName +
                                            QStringLiteral(" already has a place on ") +
                                            (target ? target->name : QStringLiteral("the working drive")) +
                                            QStringLiteral(", so no new project was made."),
                                        cardDrive ? cardDrive->name : QString()));
        return false;
    }
    const auto mount = target ? mounts().find(target->uuid) : mounts().end();
    if (mount == mounts().end()) return false;  // the drive left during the read: it keeps waiting
    run.drive = target->uuid;
    run.mount = mount->second;
    return true;
}

AppModel::Task AppModel::makeWaitingShoot(const QString& card, const std::optional<CardMedia>& media,
                                          const NewShoot::Request& request, const NewShoot::Plan& plan) {
    onModelThread();
    // Cancelled, or the drive left, while it was planned: nothing to do now.
    if (!cards_.has(card, &CardSession::waitingShoot)) return Tasks::done();
    const std::optional<DriveRecord> target = this->target(card);
    if (!target || !mounts().contains(target->uuid)) return Tasks::done();
    if (plan.canCreate()) {
        if (cards_.drop(card, &CardSession::dropWaitingShoot)) announce(Field::waitingShoots);
        // The window asks for attention once the project was made (or its failure told).
        struct Attention {};
        return Flow<Attention>(this, userInitiated_, QStringLiteral("making the waiting project of the card ") + card)
            .await([this, request, plan, card, media](Attention&) { return createShoot(request, plan, card, media); })
            .now([this, card](Attention&) { hooks_.windows.needsAttention(card); })
            .start();
    }
    setMessage(ModelMessage::notice(sentences(plan.problems).join(u' '), nameForMessages(card)));
    if (plan.sameDateShoot) {
        showAddTo(card, AddToShoot::Shoot{plan.client.name, QFileInfo(*plan.sameDateShoot).fileName(),
                                          *plan.sameDateShoot});
    } else {
        openNewShootForm(card);
    }
    return Tasks::done();
}
