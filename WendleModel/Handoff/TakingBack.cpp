#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleModel/Handoff/HandoffFailure.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/UndoHistory.h"
#include "WendleModel/WendleLog.h"
#include "WendleSync/HandoffKey.h"
#include "WendleSync/HandoffListing.h"

#include <QtConcurrent/QtConcurrentRun>

// Taking an away project back: the service says whether this computer's move
// still waits there (withdrawn), the other computer sent it back (brought
// home), or it was picked up (the mark goes). When the service cannot be
// asked the mark goes all the same; a later return arrives as a copy.
//
// A project the other computer picked up is kept there too, with the links
// that went with it: that computer now puts the shoot days the crew sees and
// the pages clients see. Here the crew's phone links and the client links go
// off, the service left alone (no switch-off is queued, which would close
// that computer's pages), or this computer's shot lists and pages would be
// put over that computer's under the same boards.
namespace wendle {

namespace {

enum class TakeBackWay { clearMark, pickedUp, bringHome };

}  // namespace

void BoardHandoff::linksLeftThere(const QUuid& project) {
    const auto links = UndoHistory::parentLinks(host_.boards());
    const Date at = host_.now();
    for (const QUuid& board : UndoHistory::boardIDs(project, links.parents, links.ids)) {
        // A switch-off of an older shoot day waits for nothing once the link
        // sent has put its own in its place; with the link off here it would
        // delete the one that computer puts.
        const FeatureHost::BoardHandle b = host_.boardHandle(board);
        if (b && b->phone && b->phone->isOn() && b->phone->sent && reach_.shootDayReplaced)
            reach_.shootDayReplaced(board);
        host_.updateQuietly(board, [&](Board& changed) {
            if (changed.phone && changed.phone->isOn()) changed.phone->revoked = at;
            if (changed.share && changed.share->isOn()) changed.share->link->revoked = at;
        });
    }
}

Tasks::Task BoardHandoff::takeBack(const QUuid& board) {
    const QUuid project = projectID(board);
    const FeatureHost::BoardHandle handle = host_.boardHandle(project);
    if (!handle || !handle->away || handoffProgress_.count(project)) return Tasks::done();
    const QFuture<TakeBackWay> asked = QtConcurrent::run(
        &ShareWork::servicePool(),
        [lockSource = lock_, server = reach_.shareServer(), macID = reach_.macID(), project]() -> TakeBackWay {
            if (!server.online()) return TakeBackWay::clearMark;
            try {
                if (!lockSource()) return TakeBackWay::clearMark;
            } catch (const HandoffKey::Unreadable&) {
                // As without a key: nothing of the service is asked.
                qCInfo(lcModel).noquote() << "Taking a board back without the service -"
                                          << HandoffFailure::logged(std::current_exception());
                return TakeBackWay::clearMark;
            }
            std::vector<HandoffListing> listings;
            try {
                listings = server.handoffs();
            } catch (...) {
                qCInfo(lcModel).noquote() << "Taking a board back without the service -"
                                          << HandoffFailure::logged(std::current_exception());
                return TakeBackWay::clearMark;
            }
            for (const HandoffListing& listing : listings) {
                if (listing.board != project) continue;
                if (listing.from != macID) return TakeBackWay::bringHome;
                try {
                    server.deleteHandoff(project);
                } catch (...) {
                    qCInfo(lcModel).noquote() << "Taking a board back; the service still lists it -"
                                              << HandoffFailure::logged(std::current_exception());
                }
                return TakeBackWay::clearMark;
            }
            return TakeBackWay::pickedUp;
        });
    const Tasks::Promise promise = Tasks::startedPromise();
    Tasks::whenFinished<TakeBackWay>(this, asked, [this, project, promise](const QFuture<TakeBackWay>& f) {
        // Brought here while the service was asked, or on its way here now:
        // that bringing decides, and what the service said is stale.
        const FeatureHost::BoardHandle now = host_.boardHandle(project);
        if (!now || !now->away || handoffProgress_.count(project)) return promise->finish();
        if (f.result() == TakeBackWay::bringHome) {
            Tasks::afterDone(this, bringHere(project), [promise] { promise->finish(); });
            return;
        }
        setAway(project, std::nullopt);
        withoutWaiting(project);
        if (f.result() == TakeBackWay::pickedUp) linksLeftThere(project);
        promise->finish();
    });
    return promise->future();
}

}  // namespace wendle
