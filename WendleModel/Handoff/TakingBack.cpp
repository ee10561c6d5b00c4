#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"
#include "WendleSync/HandoffListing.h"

#include <QtConcurrent/QtConcurrentRun>

// Taking an away project back: the service says whether this computer's move
// still waits there (withdrawn), the other computer sent it back (brought
// home), or it is no longer listed (only the mark goes; should the other
// computer have it and send it back, it arrives as a copy). While the service
// cannot say (sharing off, the listing unread, the withdrawal unanswered) the
// other computer may still take the project, so it stays away here and
// `problem` says how to try again: only one copy is ever editable.
namespace wendle {

namespace {

enum class TakeBackWay { clearMark, bringHome, needsSharing, unchecked, notWithdrawn };

}  // namespace

Tasks::Task BoardHandoff::takeBack(const QUuid& board) {
    const QUuid project = projectID(board);
    const FeatureHost::BoardHandle handle = host_.boardHandle(project);
    if (!handle || !handle->away || handoffProgress_.count(project)) return Tasks::done();
    // The service's listing and its withdrawal need no key; bringing the
    // project home asks for one itself.
    const QFuture<TakeBackWay> asked = QtConcurrent::run(
        &ShareWork::servicePool(), [server = reach_.shareServer(), macID = reach_.macID(), project]() -> TakeBackWay {
            if (!server.online()) return TakeBackWay::needsSharing;
            std::vector<HandoffListing> listings;
            try {
                listings = server.handoffs();
            } catch (...) {
                qCInfo(lcModel).noquote() << "Taking a board back; the listing could not be read -"
                                          << HandoffWords::message(std::current_exception());
                return TakeBackWay::unchecked;
            }
            for (const HandoffListing& listing : listings) {
                if (listing.board != project) continue;
                if (listing.from != macID) return TakeBackWay::bringHome;
                try {
                    server.deleteHandoff(project);
                } catch (const ShareServer::Problem& p) {
                    // Gone meanwhile: the other computer took it.
                    if (p.kind() == ShareServer::Problem::Kind::notOnServer) return TakeBackWay::clearMark;
                    qCInfo(lcModel).noquote() << "Taking a board back; the service may still list it -" << p.message();
                    return TakeBackWay::notWithdrawn;
                } catch (...) {
                    qCInfo(lcModel).noquote() << "Taking a board back; the service may still list it -"
                                              << HandoffWords::message(std::current_exception());
                    return TakeBackWay::notWithdrawn;
                }
                return TakeBackWay::clearMark;
            }
            return TakeBackWay::clearMark;
        });
    const Tasks::Promise promise = Tasks::startedPromise();
    Tasks::whenFinished<TakeBackWay>(this, asked, [this, project, promise](const QFuture<TakeBackWay>& f) {
        const TakeBackWay way = f.result();
        if (way == TakeBackWay::bringHome) {
            Tasks::afterDone(this, bringHere(project), [promise] { promise->finish(); });
            return;
        }
        if (way == TakeBackWay::clearMark) {
            setAway(project, std::nullopt);
            withoutWaiting(project);
        } else if (const FeatureHost::BoardHandle still = host_.boardHandle(project)) {
            const QString title = still->title.isEmpty() ? WendleWords::untitledBoard() : still->title;
            host_.setProblem(way == TakeBackWay::needsSharing ? HandoffWords::takeBackNeedsSharing(title)
                             : way == TakeBackWay::unchecked  ? HandoffWords::takeBackUnchecked(title)
                                                              : HandoffWords::takeBackNotWithdrawn(title));
        }
        promise->finish();
    });
    return promise->future();
}

}  // namespace wendle
