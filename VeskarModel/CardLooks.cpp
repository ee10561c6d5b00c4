#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/ModelFailure.h"

#include <QtConcurrent>
#include <exception>
#include <utility>

// Whether a plugged-in volume that was not judged when it was seen (a folder
// on this computer, a volume met again after its judgement went) looks like a
// card: its hardware, its top folders and its saved layout are read off this
// thread after each refresh and kept in its session, so the drive menus never
// look at a volume themselves.

AppModel::Task AppModel::readCardLooks() {
    onModelThread();
    std::vector<std::pair<QString, QString>> unjudged;
    for (const auto& [id, session] : driveSessions_) {
        if (session->classification()) continue;
        if (const std::optional<QString> mount = session->pluggedAt()) {
            if (!session->cardLook() || session->cardLook()->mount != *mount) unjudged.emplace_back(id, *mount);
        }
    }
    if (unjudged.empty()) return Tasks::done();
    using Look = DriveSession::CardLook;
    std::shared_ptr<const VolumeFacts> facts = facts_;
    Catalog* catalog = catalog_.get();
    const QFuture<ByDrive<Look>> read = QtConcurrent::run(&utility_, [unjudged, facts, catalog] {
        ByDrive<Look> out;
        for (const auto& [id, mount] : unjudged) {
            try {
                out[id] = Look{mount, CardReason::at(id, mount, *facts, *catalog)};
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("reading whether the volume at ") + mount + QStringLiteral(" is a card"));
            }
        }
        return out;
    });
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<ByDrive<Look>>(this, read, [this, done](const QFuture<ByDrive<Look>>& f) {
        if (f.resultCount() > 0) {
            // A drive gone meanwhile has no session, or one at another mount;
            // one judged meanwhile goes by its judgement.
            for (const auto& [id, look] : f.result()) {
                DriveSession* session = findDriveSession(id);
                if (session && !session->classification() && session->pluggedAt() == look.mount) session->setCardLook(look);
            }
        }
        done->finish();
    });
    return done->future();
}
