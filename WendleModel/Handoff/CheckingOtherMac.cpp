#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleModel/Handoff/HandoffFailure.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"
#include "WendleSync/HandoffListing.h"

#include <QByteArray>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

// The boards the user's other computers left on the share service for this
// one. Titles travel sealed; a listing whose title does not open with our key
// was sent by someone else's computer, or is damaged, and is left out.
namespace wendle {

namespace {

std::vector<WaitingBoard> waitingFromListings(const std::vector<HandoffListing>& listings, const QString& macID,
                                              const HandoffLock& lock) {
    std::vector<WaitingBoard> out;
    for (const HandoffListing& listing : listings) {
        if (listing.from == macID) continue;  // this computer's own move is told by the away mark
        const auto label = QByteArray::fromBase64Encoding(listing.label.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        if (!label) continue;
        QByteArray title;
        try {
            title = lock.open(*label);
        } catch (const HandoffLock::Problem&) {
            continue;
        }
        // Bad bytes become U+FFFD; the title is only ever shown as plain text.
        out.push_back(WaitingBoard{listing.board, QString::fromUtf8(title), listing.bytes, listing.sentAt});
    }
    std::stable_sort(out.begin(), out.end(), [](const WaitingBoard& a, const WaitingBoard& b) { return a.sentAt > b.sentAt; });
    return out;
}

}  // namespace

std::vector<WaitingBoard> BoardHandoff::stillWaiting(std::vector<WaitingBoard> found) const {
    std::vector<WaitingBoard> out;
    for (WaitingBoard& w : found) {
        if (leftWhileChecking_.count(w.id)) continue;
        if (handoffProgress_.count(w.id)) {
            const auto now = std::find_if(waitingBoards_.begin(), waitingBoards_.end(),
                                          [&](const WaitingBoard& here) { return here.id == w.id; });
            if (now == waitingBoards_.end()) continue;
            out.push_back(*now);
            continue;
        }
        out.push_back(std::move(w));
    }
    return out;
}

Tasks::Task BoardHandoff::checkOtherMac() {
    if (checkingOtherMac_) return Tasks::done();
    checkingOtherMac_ = true;
    leftWhileChecking_.clear();
    // The key is read from the keyring, so it is asked on a worker too.
    const QFuture<std::optional<std::vector<WaitingBoard>>> asked =
        QtConcurrent::run(&ShareWork::servicePool(), [lockSource = lock_, server = reach_.shareServer(),
                                                      macID = reach_.macID()]() -> std::optional<std::vector<WaitingBoard>> {
            const std::optional<HandoffLock> lock = lockSource();
            if (!lock) return std::vector<WaitingBoard>();
            if (!server.online()) return std::nullopt;
            return waitingFromListings(server.handoffs(), macID, *lock);
        });
    const Tasks::Promise promise = Tasks::startedPromise();
    using Found = std::optional<std::vector<WaitingBoard>>;
    Tasks::whenFinished<Found>(this, asked, [this, promise](const QFuture<Found>& f) {
        checkingOtherMac_ = false;
        try {
            Found found = f.result();
            // Sharing off: the list stays as it was.
            if (found) found = stillWaiting(std::move(*found));
            leftWhileChecking_.clear();
            if (found && *found != waitingBoards_) setWaitingBoards(std::move(*found));
        } catch (...) {
            leftWhileChecking_.clear();
            // Offline or an unreadable reply: the list stays, and the next look tries again.
            qCInfo(lcModel).noquote() << "Boards from the other computer: not asked -"
                                      << HandoffFailure::logged(ShareWork::caught());
        }
        promise->finish();
    });
    return promise->future();
}

}  // namespace wendle
