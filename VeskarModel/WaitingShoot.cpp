#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraNames.h"

#include <QFileInfo>
#include <QtConcurrent>
#include <exception>

// A new shoot the user asked for while no working drive was plugged in: after
// each check of the card it is made once the card's working drive is there,
// dropped when the card's files of that day already have a place, or its form
// opens again with what stands in the way. The card's files, the catalog and
// the drive are read off the GUI thread.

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

AppModel::Task AppModel::resumeWaitingShoot(const QString& card) {
    onModelThread();
    if (!cards_.has(card, &CardSession::waitingShoot) || cards_.has(card, &CardSession::waitingInFlight)) return Tasks::done();
    const std::optional<DriveRecord> target = this->target(card);
    if (!target || !mounts().contains(target->uuid)) return Tasks::done();  // it keeps waiting
    // Taken before the media read: a second check meanwhile leaves it alone.
    cards_.open(card).setWaitingInFlight(true);
    const QString day = cards_.value(card, &CardSession::waitingShoot)->day;
    auto done = Tasks::startedPromise();
    Tasks::whenFinished<std::optional<CardMedia>>(
        this, cardMedia(card, day), [this, card, done](const QFuture<std::optional<CardMedia>>& f) {
            std::optional<CardMedia> media;
            std::exception_ptr failure;
            try {
                if (f.resultCount() > 0) media = f.result();
            } catch (...) {
                // A card that could not be read is said so (below), never taken
                // for one with nothing left to place.
                failure = std::current_exception();
            }
            const auto found = cards_.value(card, &CardSession::waitingShoot);
            if (!found) {  // cancelled meanwhile
                cards_.drop(card, &CardSession::dropWaitingInFlight);
                if (failure) ModelFailure::passedOver(failure, QStringLiteral("reading the files of the card ") + card);
                done->finish();
                return;
            }
            const WaitingShoot w = *found;
            const std::optional<DriveRecord> target = this->target(card);
            if (!media) {
                cards_.drop(card, &CardSession::dropWaitingInFlight);
                cards_.drop(card, &CardSession::dropWaitingShoot);
                announce(Field::waitingShoots);
                const std::optional<DriveRecord> cardDrive = drive(card);
                if (failure) {
                    tellFailure(failure, QStringLiteral("reading the files of the card ") + card,
                                ModelMessage::failed(failure, nameForMessages(card)));
                    done->finish();
                    return;
                }
                const QString cardName = cardDrive ? cardDrive->name : QStringLiteral("the card");
                setMessage(ModelMessage::notice(QStringLiteral("Everything from ") + Summary::dayText(w.day) +
                                                    QStringLiteral(" on ") + cardName +
                                                    QStringLiteral(" already has a place on ") +
                                                    (target ? target->name : QStringLiteral("the working drive")) +
                                                    QStringLiteral(", so no new project was made."),
                                                cardDrive ? cardDrive->name : QString()));
                done->finish();
                return;
            }
            const auto mount = target ? mounts().find(target->uuid) : mounts().end();
            if (mount == mounts().end()) {  // the drive left during the read: it keeps waiting
                cards_.drop(card, &CardSession::dropWaitingInFlight);
                done->finish();
                return;
            }
            Catalog* catalog = catalog_.get();
            const QFuture<PlannedShoot> planned =
                QtConcurrent::run(&userInitiated_, [catalog, media = *media, w, drive = target->uuid, at = mount->second] {
                    return planWaitingShoot(*catalog, media, w, drive, at);
                });
            Tasks::whenFinished<PlannedShoot>(this, planned, [this, card, media, done](const QFuture<PlannedShoot>& p) {
                cards_.drop(card, &CardSession::dropWaitingInFlight);
                Task made = Tasks::done();
                try {
                    const PlannedShoot shoot = p.result();
                    made = makeWaitingShoot(card, media, shoot.request, shoot.plan);
                } catch (...) {
                    // The shoot keeps waiting; the next check of the card tries again.
                    ModelFailure::passedOver(QStringLiteral("planning the waiting project of the card ") + card);
                }
                Tasks::afterDone(this, made, [done] { done->finish(); });
            });
        });
    return done->future();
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
        const Tasks::Promise attended = Tasks::startedPromise();
        Tasks::afterDone(this, createShoot(request, plan, card, media), [this, card, attended] {
            hooks_.windows.needsAttention(card);
            attended->finish();
        });
        return attended->future();
    }
    setMessage(ModelMessage::notice(sentences(plan.problems).join(u' '), nameForMessages(card)));
    if (plan.sameDateShoot) {
        showAddTo(card, AddToShoot::Shoot{plan.client.name, QFileInfo(*plan.sameDateShoot).fileName(),
                                          *plan.sameDateShoot});
    } else {
        showNewShoot(card);
    }
    return Tasks::done();
}
